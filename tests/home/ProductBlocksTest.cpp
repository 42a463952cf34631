/*
 * Tests the product blocks on their own against the demo shop. These are category rows and grids,
 * the all-products list, the embedded rows of types 5 and 9, and the countdown offer. Reference
 * product ids are fetched directly over HTTP and compared with what a block loaded. Block records
 * are read from the demo settings file, and the countdown's hour, minute and second labels are
 * read as text. The paging tests slow the shop's replies to check that a page is requested once
 * and that a stale reply is dropped. Log recorders capture the lines blocks write about badly
 * shaped data. The last tests replace the app settings and build a whole VCMainPage to check the
 * basket badge.
 */
#include <home/VCMainPage.h>
#include <home/blocks/CVAmazing.h>
#include <home/blocks/CVHList.h>
#include <home/blocks/CVOtherProduct.h>

#include <views/CellPrd12.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <views/LoadStateView.h>

#include <platform/BarButtonItem.h>
#include <platform/CollectionView.h>
#include <platform/NavigationController.h>
#include <platform/Http.h>
#include <platform/Log.h>
#include <platform/Timer.h>
#include <platform/Window.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <memory>

#include <gtest/gtest.h>

#include "support/DemoShop.h"
#include "support/TestSupport.h"

namespace {

// The ids of the products of a reply, fetched by the test itself.
QList<int> productIdsAt(const QString &address)
{
    // Issues its own GET and collects the id of each entry in "products"; if the reply never
    // comes, the failure is recorded and whatever was collected (usually nothing) is returned.
    QList<int> ids;
    bool done = false;
    platform::Http::get(address, [&](const platform::HttpResponse &r) {
        const QJsonArray products = QJsonDocument::fromJson(r.body)["products"].toArray();
        for (const QJsonValue &p : products)
            ids.append(p["id"].toInt());
        done = true;
    });
    // Blocks until the callback has run, because the callback writes into this function's locals.
    EXPECT_TRUE(testsupport::waitUntil([&] { return done; }));
    return ids;
}

QList<int> idsOf(const QList<ObjProduct> &products)
{
    QList<int> ids;
    for (const ObjProduct &p : products)
        ids.append(p.id);
    return ids;
}

demoshop::Fault delayed(int ms)
{
    // Returns a fault that only delays the reply and leaves every other field at its default.
    demoshop::Fault fault;
    fault.delayMs = ms;
    return fault;
}

bool logged(const platform::LogRecorder &log, const QString &text)
{
    // Needs an exact match of the whole line, not a substring.
    return std::any_of(log.entries().begin(), log.entries().end(),
                       [&](const platform::LogLine &l) { return l.text == text; });
}

// The main-page block of that type in the demo shop's settings document.
QJsonObject demoBlock(int type)
{
    // Reads the demo shop's settings file anew on each call and returns the first main_page entry
    // whose type matches.
    const QJsonArray blocks =
        QJsonDocument::fromJson(testsupport::demoShopData("settings.json").toUtf8())["main_page"]
            .toArray();
    for (const QJsonValue &b : blocks) {
        // json::toInt lets a type stored as a string or as a number match alike.
        if (json::toInt(b["type"]) == type)
            return b.toObject();
    }
    // A non-fatal failure: the test goes on with an empty object.
    ADD_FAILURE() << "no block of type " << type;
    return {};
}

QStringList clock(const CVAmazing &block)
{
    // Hours, minutes, seconds, in that order, as the cases below list them.
    return {block.lbl_h()->text(), block.lbl_m()->text(), block.lbl_s()->text()};
}

class ProductBlocks : public testsupport::ShopTest
{
protected:
    // Shows the block and lets its collection ask for the cells in view.
    void show(QWidget &block)
    {
        block.show();
        testsupport::pump();
    }

    // Scrolls the list to its last product and waits until the list has grown past it or
    // reached its end.
    bool scrollToEnd(CVHList &list)
    {
        // Returns false on timeout; growth counts as success, so one call loads at most the next
        // page.
        const qsizetype before = list.arr().size();
        list.collectionV()->scrollToItem(int(before - 1));
        return testsupport::waitUntil(
            [&] { return list.arr().size() > before || list.isEndOfProducts(); });
    }

    int allProductRequests() const { return m_shop->requestCount("velmora_product_all"); }
};

} // namespace

TEST_F(ProductBlocks, CategoryRowShowsTheFirstProductsOfItsCategory)
{
    CVHList row(CVHList::RowLayout, 0);
    row.setupList("mobile", QStringLiteral("گوشی موبایل"), "orderby=date&order=DESC");
    ASSERT_TRUE(testsupport::waitUntil([&] { return !row.arr().isEmpty(); }));
    // A category row holds at most CategoryCount products.
    EXPECT_LE(row.arr().size(), CVHList::CategoryCount);
    EXPECT_EQ(row.lbl_title()->text(), QStringLiteral("گوشی موبایل"));

    // A row never pages, however often its last cell is drawn.
    show(row);
    // Drawing the last cell repeatedly must not fetch more: only the first request is counted.
    row.collectionV()->scrollToItem(int(row.arr().size() - 1));
    testsupport::pump(200);
    EXPECT_EQ(m_shop->requestCount("velmora_product_cat"), 1);

    // The reference ids come from the same category and sort that the row was given, so both lists
    // must agree in order.
    const QString address =
        LInkMaker().getProductByCat(10, 1, "mobile", "orderby=date&order=DESC");
    EXPECT_EQ(idsOf(row.arr()), productIdsAt(address));
}

TEST_F(ProductBlocks, LayoutsTakeTheirFrames)
{
    const int W = platform::Screen::width();
    EXPECT_EQ(CVHList(CVHList::GridLayout, 0).size(), QSize(W, 925));
    EXPECT_EQ(CVHList(CVHList::RowLayout, 0).size(), QSize(W, 225));
    // The all-products height depends on the given number: with 100 it is the screen height less
    // 110.
    EXPECT_EQ(CVHList(CVHList::AllProductsLayout, 100).size(),
              QSize(W, platform::Screen::height() - 110));
    EXPECT_EQ(CVAmazing(0).size(), QSize(W, 225));
    EXPECT_EQ(CVOtherProduct(0).size(), QSize(W, 225));
}

TEST_F(ProductBlocks, MoreButtonAndTapsOpenTheirScreensAboveTheMainPage)
{
    auto *page = new VCMainPage;
    platform::NavigationController nav(page);
    // The grid's parent is the page, so its screens are pushed onto the page's navigation
    // controller.
    CVHList grid(CVHList::GridLayout, 0, page);
    grid.setupList("accessories", QStringLiteral("لوازم جانبی"), "orderby=price&order=ASC");
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid.arr().size() >= 3; }));

    grid.btn_more()->click();
    platform::ViewController *list = nav.topViewController();
    ASSERT_NE(list, page);
    EXPECT_EQ(list->storyboardIdentifier(), "VCProductsByCat");
    EXPECT_EQ(list->property("slug").toString(), "accessories");
    EXPECT_EQ(list->property("str_title").toString(), QStringLiteral("لوازم جانبی"));
    EXPECT_EQ(list->property("sort").toString(), "orderby=price&order=ASC");

    // Item 2 is tapped, which is why the test first waited for at least three products.
    grid.collectionV()->tapItem(2);
    platform::ViewController *product = nav.topViewController();
    ASSERT_NE(product, list);
    EXPECT_EQ(product->storyboardIdentifier(), "VCShowProduct");
    EXPECT_EQ(product->property("prd").value<ObjProduct>().id, grid.arr().at(2).id);
}

TEST_F(ProductBlocks, AllProductsListPagesThroughTheWholeCatalogue)
{
    CVHList list(CVHList::AllProductsLayout, 0);
    list.setupListAll();
    EXPECT_EQ(list.lbl_title()->text(), QStringLiteral("تمام محصولات فروشگاه"));
    EXPECT_FALSE(list.btn_more()->isVisibleTo(&list));
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list.arr().isEmpty(); }));
    // The first reply fills exactly one page.
    ASSERT_EQ(list.arr().size(), CVHList::PageSize);

    // The second page waits until the last of the first thirty cells is drawn.
    show(list);
    testsupport::pump(200);
    EXPECT_EQ(allProductRequests(), 1);

    // Each pass asks for the next page by scrolling to the last product; an ASSERT inside the loop
    // aborts the test if a page never comes.
    while (!list.isEndOfProducts())
        ASSERT_TRUE(scrollToEnd(list));
    const int pageRequests = allProductRequests();

    // Past the end nothing more is asked for.
    list.collectionV()->scrollToItem(0);
    testsupport::pump(100);
    list.collectionV()->scrollToItem(int(list.arr().size() - 1));
    testsupport::pump(200);
    EXPECT_EQ(allProductRequests(), pageRequests);

    const QList<int> all = productIdsAt(LInkMaker().getProductAll(100, 1, QString()));
    ASSERT_GT(all.size(), CVHList::PageSize);
    EXPECT_EQ(idsOf(list.arr()), all);
    // One request per full page plus one past it. For example, with a page size of 30 and 70
    // products, 70/30+1 = 3 requests.
    EXPECT_EQ(pageRequests, all.size() / CVHList::PageSize + 1);
}

TEST_F(ProductBlocks, NextPageIsNotAskedForTwiceWhileItIsOnItsWay)
{
    CVHList list(CVHList::AllProductsLayout, 0);
    list.setupListAll();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list.arr().isEmpty(); }));
    show(list);

    // The delay keeps page 2 in flight long enough for the last cell to be drawn again.
    m_shop->server().setFault("velmora_product_all", delayed(800));
    list.collectionV()->scrollToItem(CVHList::PageSize - 1);
    // While page 2 is pending, the list shows its Loading state.
    ASSERT_TRUE(testsupport::waitUntil([&] { return allProductRequests() == 2; }));
    const auto *state = list.findChild<LoadStateView *>(QStringLiteral("loadState"));
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(state->state(), LoadStateView::State::Loading);
    // The last cell is drawn again while page 2 is on its way.
    list.collectionV()->reloadData();

    ASSERT_TRUE(testsupport::waitUntil([&] { return list.arr().size() > CVHList::PageSize; }));
    EXPECT_EQ(allProductRequests(), 2);
    // Only one extra page was asked for, and no product appears twice, since the set of ids has as
    // many entries as the list.
    EXPECT_EQ(list.page(), 2);
    EXPECT_FALSE(state->isVisible());
    const QList<int> ids = idsOf(list.arr());
    EXPECT_EQ(QSet<int>(ids.begin(), ids.end()).size(), ids.size());
}

TEST_F(ProductBlocks, ReplyToAnEarlierSetUpIsDropped)
{
    platform::LogRecorder log;
    CVHList list(CVHList::AllProductsLayout, 0);
    // Only the first set-up is slowed; its request is counted before the fault is cleared, so the
    // second set-up gets a fast reply.
    m_shop->server().setFault("velmora_product_all", delayed(1000));
    list.setupListAll();
    ASSERT_TRUE(testsupport::waitUntil([&] { return allProductRequests() == 1; }));
    testsupport::pump(50);
    m_shop->server().clearFault("velmora_product_all");

    list.setupListAll();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list.arr().isEmpty(); }));
    // The slow page 1 reply of the first set-up arrives after the second and is logged as dropped.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return std::any_of(log.entries().begin(), log.entries().end(), [](const auto &line) {
            return line.text.contains("page=1") &&
                   line.text.endsWith("was dropped: a newer request replaced it");
        });
    }));
    // The dropped reply adds nothing, so the list holds one page, not two.
    EXPECT_EQ(list.arr().size(), CVHList::PageSize);
}

TEST_F(ProductBlocks, EmbeddedRowsShowTheBlocksOwnProducts)
{
    // Type 5 gives a CVAmazing and type 9 a CVOtherProduct, and both are filled through the same
    // setupList; both records come from the demo settings.
    for (int type : {5, 9}) {
        const QJsonObject block = demoBlock(type);
        const QJsonArray records = block["value"]["products"].toArray();
        ASSERT_FALSE(records.isEmpty());
        std::unique_ptr<CVOtherProduct> view =
            type == 5 ? std::make_unique<CVAmazing>(0) : std::make_unique<CVOtherProduct>(0);
        view->setupList(block);
        EXPECT_EQ(view->lbl_title()->text(), block["title"].toString());
        ASSERT_EQ(view->arr().size(), records.size());
        EXPECT_EQ(view->arr().first().id, json::toInt(records.first()["id"]));
    }
    // Nothing was fetched.
    EXPECT_TRUE(m_shop->server().requests().empty());
}

TEST_F(ProductBlocks, BadlyShapedBlocksShowNoProductsAndSayWhy)
{
    const QJsonObject record{{"id", 5}, {"title", "x"}, {"price", "100"}};
    const struct
    {
        QJsonValue value;
        int products;
        const char *logLine;
    } cases[] = {
        {QString(R"({"products": []})"), 0, "\"value\" is not an object, no products shown"},
        {QJsonValue(), 0, "\"value\" is not an object, no products shown"},
        {QJsonObject{{"products", QJsonObject{}}}, 0,
         "\"value\" has no \"products\" list, no products shown"},
        {QJsonObject{{"products", QJsonArray{record, 7, "x", record}}}, 2,
         "product 1 is not a record, left out"},
    };
    for (const auto &c : cases) {
        // A fresh recorder for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        platform::LogRecorder log;
        CVOtherProduct view(0);
        view.setupList(QJsonObject{{"title", "t"}, {"value", c.value}});
        EXPECT_EQ(view.arr().size(), c.products) << c.logLine;
        EXPECT_TRUE(logged(log, QStringLiteral("CVOtherProduct: ") + c.logLine)) << c.logLine;
    }

    platform::LogRecorder log;
    CVAmazing offer(0);
    // Action and pic that are not whole numbers leave all three labels blank and start no
    // countdown.
    offer.setupList(QJsonObject{{"title", "t"}, {"action", QJsonArray{}}, {"pic", 100}});
    EXPECT_EQ(clock(offer), QStringList({"", "", ""}));
    EXPECT_FALSE(offer.isCountingDown());
    EXPECT_TRUE(
        logged(log, "CVAmazing: \"action\" and \"pic\" are not whole numbers, no countdown"));
}

TEST_F(ProductBlocks, CountdownStartsOneSecondBelowPicMinusAction)
{
    platform::TestClock testClock;
    const struct
    {
        QJsonValue action, pic;
        QStringList first, second;
    } cases[] = {
        {0, 7200, {"1", "59", "59"}, {"1", "59", "58"}},
        {"1000", "101000", {"27", "46", "39"}, {"27", "46", "38"}},
        {qint64(5000000000), qint64(5000000062), {"0", "1", "1"}, {"0", "1", "0"}},
    };
    for (const auto &c : cases) {
        CVAmazing offer(0);
        offer.setupList(QJsonObject{{"title", "t"}, {"action", c.action}, {"pic", c.pic}});
        EXPECT_EQ(clock(offer), c.first);
        testClock.advance(1000);
        EXPECT_EQ(clock(offer), c.second);
    }
}

TEST_F(ProductBlocks, ACountdownBeyondTheLargestNumberHoldsAtItOrEnds)
{
    platform::TestClock testClock;
    const struct
    {
        QJsonValue action, pic;
        QStringList first, second;
        bool counting;
    } cases[] = {
        {-1,
         "9223372036854775807",
         {"2562047788015215", "30", "6"},
         {"2562047788015215", "30", "5"},
         true},
        {-1e20, 1e20, {"2562047788015215", "30", "6"}, {"2562047788015215", "30", "5"}, true},
        {"9223372036854775807", "-9223372036854775808", {"0", "0", "0"}, {"0", "0", "0"}, false},
        {1e20, -1e20, {"0", "0", "0"}, {"0", "0", "0"}, false},
    };
    for (const auto &c : cases) {
        CVAmazing offer(0);
        offer.setupList(QJsonObject{{"title", "t"}, {"action", c.action}, {"pic", c.pic}});
        EXPECT_EQ(clock(offer), c.first);
        EXPECT_EQ(offer.isCountingDown(), c.counting);
        testClock.advance(1000);
        EXPECT_EQ(clock(offer), c.second);
    }
}

TEST_F(ProductBlocks, CountdownStopsAtZeroAndWhenTheBlockGoes)
{
    platform::TestClock testClock;
    CVAmazing ending(0);
    // 2 s less one second starts at 0:0:1; after 5 s the count rests at 0:0:0 and never goes below
    // it.
    ending.setupList(QJsonObject{{"action", 0}, {"pic", 2}});
    EXPECT_EQ(clock(ending), QStringList({"0", "0", "1"}));
    testClock.advance(5000);
    EXPECT_EQ(clock(ending), QStringList({"0", "0", "0"}));
    EXPECT_FALSE(ending.isCountingDown());

    auto offer = std::make_unique<CVAmazing>(0);
    offer->setupList(QJsonObject{{"action", 0}, {"pic", 7200}});
    ASSERT_TRUE(offer->isCountingDown());
    // The countdown's timer is a direct child of the block, so QPointer sees it destroyed along
    // with the block.
    QPointer<platform::Timer> timer =
        offer->findChild<platform::Timer *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(timer.isNull());
    offer.reset();
    EXPECT_TRUE(timer.isNull());
    // Advancing after the block is gone must not tick a destroyed block.
    testClock.advance(3000);
}

TEST_F(ProductBlocks, BasketChangeInABlockRefreshesTheMainPageBadge)
{
    // The page with one block that carries its product.
    const QJsonObject block{
        {"type", 9},
        {"title", "t"},
        {"value",
         QJsonObject{{"products",
                      QJsonArray{QJsonObject{
                          {"id", 31}, {"title", "x"}, {"price", "1000"}, {"in_stock", true}}}}}}};
    // Replaces the app settings with DEFAULT_PRODUCT_CELL set to "2" and the single type-9 block;
    // the test then expects its cells to be CellPrd12.
    AppSetting().UpdateSetting(QString::fromUtf8(
        QJsonDocument(
            QJsonObject{{"shop_setting",
                         QJsonArray{QJsonObject{{"key", "DEFAULT_PRODUCT_CELL"}, {"value", "2"}}}},
                        {"main_page", QJsonArray{block}}})
            .toJson(QJsonDocument::Compact)));
    VCMainPage page;
    page.loadViewIfNeeded();
    auto *row = page.findChild<CVOtherProduct *>();
    ASSERT_NE(row, nullptr);
    show(page);
    auto *cell = qobject_cast<CellPrd12 *>(row->collectionV()->cellForItem(0));
    ASSERT_NE(cell, nullptr);
    // Adding the embedded product to the basket must reach the page's badge, which then reads 1.
    cell->btnNew2Basket()->click();
    ASSERT_NE(page.btn_basket_count(), nullptr);
    EXPECT_EQ(page.btn_basket_count()->text(), "1");
}

TEST_F(ProductBlocks, BasketChangeInTheAllProductsListRefreshesTheMainPageBadge)
{
    // No blocks: the page lists the whole catalogue.
    AppSetting().UpdateSetting(QString::fromUtf8(
        QJsonDocument(
            QJsonObject{{"shop_setting", QJsonArray{QJsonObject{{"key", "DEFAULT_PRODUCT_CELL"},
                                                                {"value", "2"}}}}})
            .toJson(QJsonDocument::Compact)));
    VCMainPage page;
    page.loadViewIfNeeded();
    auto *all = page.findChild<CVHList *>();
    ASSERT_NE(all, nullptr);
    show(page);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !all->arr().isEmpty(); }));
    CellPrd12 *inStock = nullptr;
    // Polls the created cells until one shows its add-to-basket button, which marks a product in
    // stock.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (int i = 0; i < all->arr().size() && !inStock; ++i) {
            auto *cell = qobject_cast<CellPrd12 *>(all->collectionV()->cellForItem(i));
            if (cell && cell->btnNew2Basket()->isVisible())
                inStock = cell;
        }
        return inStock != nullptr;
    }));
    inStock->btnNew2Basket()->click();
    ASSERT_NE(page.btn_basket_count(), nullptr);
    EXPECT_EQ(page.btn_basket_count()->text(), "1");
}
