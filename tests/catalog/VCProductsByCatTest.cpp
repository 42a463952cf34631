/*
 * Exercises the product list screen against the demo shop server. The tests cover paging by 28 per
 * request, the end of the list, favourites by id, sorting, filters, stale replies, failed pages,
 * cell styles, the hiding bar and navigation. openList hands in a slug, no sort and a title before
 * the screen shows, and loaded() relies only on the fixture's settled check. Most assertions read
 * the request targets the server recorded for an endpoint, and pages() pulls the page numbers out
 * of them. Scrolling uses the wheel, so further pages load as the last cell is reached, as they
 * would for a customer.
 */
#include "CatalogScreenFixture.h"

#include <views/CellPrd21.h>
#include <views/DSProduct.h>
#include <catalog/VCProductsByCat.h>
#include <catalog/VCShowProduct.h>

#include <platform/AlertView.h>
#include <platform/Log.h>

using catalogtest::CatalogScreenTest;
using testsupport::waitUntil;

namespace {

class VCProductsByCatTest : public CatalogScreenTest
{
protected:
    VCProductsByCat *openList(const QString &slug,
                              const std::function<void(VCProductsByCat *)> &more = {})
    {
        // The more callback runs after the defaults, so a test can add or override properties, as
        // the favourites test does with arr_pid.
        return open<VCProductsByCat>("VCProductsByCat", [&](VCProductsByCat *list) {
            list->setProperty("slug", slug);
            // An invalid QVariant means no sort, so the request target carries no orderby part.
            list->setProperty("sort", QVariant()); // no sort
            list->setProperty("str_title", QStringLiteral("فهرست"));
            if (more)
                more(list);
        });
    }

    // Scrolls with the wheel until the last product's cell is drawn.
    void scrollToEnd(VCProductsByCat *list)
    {
        // Takes up to 200 wheel steps of 3 and stops as soon as the last product's cell exists.
        for (int i = 0; i < 200 && !list->collectionView()->cellForItem(list->arr().size() - 1);
             ++i)
            wheel(list->collectionView(), 3);
    }

    // Pages asked for, from the request targets of an endpoint.
    std::vector<std::string> pages(const std::string &endpoint) const
    {
        std::vector<std::string> out;
        for (const std::string &target : targets(endpoint)) {
            const auto at = target.find("&page=");
            // The value starts after the six characters of "&page=" and runs to the next '&' or to
            // the end. For example, "...&page=12&cat=x" gives "12".
            out.push_back(target.substr(at + 6, target.find('&', at + 6) - at - 6));
        }
        return out;
    }

    static bool loaded(VCProductsByCat *list) { return settled(list); }

    // Taps the sort control and then the sheet's button of that title.
    void chooseSort(VCProductsByCat *list, const QString &title)
    {
        tap(testsupport::child<QPushButton>(list, "btnSort"));
        // AlertView::current() is the sheet the sort control just showed; null means no sheet
        // appeared.
        platform::AlertView *sheet = platform::AlertView::current();
        ASSERT_NE(sheet, nullptr);
        for (QPushButton *button : sheet->findChildren<QPushButton *>()) {
            if (button->text() == title) {
                tap(button);
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    }
};

} // namespace

TEST_F(VCProductsByCatTest, ExactlyTwentyEightProductsThenAnEmptySecondPageEndTheList)
{
    VCProductsByCat *list = openList("accessories");
    // The first page holds exactly 28 products.
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28 && loaded(list); }));
    // A full page of 28 cannot tell the screen whether more products follow.
    EXPECT_FALSE(list->isEndOfProducts()) << "a full page may have more after it";
    EXPECT_EQ(list->title(), "فهرست");

    scrollToEnd(list);
    // The second page comes back empty. That marks the end without changing the count.
    ASSERT_TRUE(waitUntil([&] { return list->isEndOfProducts() && loaded(list); }));
    EXPECT_EQ(list->arr().size(), 28);
    EXPECT_EQ(loadStateText(list), QString());

    // The end reached again asks for nothing more.
    wheel(list->collectionView(), -3);
    scrollToEnd(list);
    testsupport::pump(100);
    EXPECT_EQ(pages("velmora_product_cat"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(targets("velmora_product_cat").front(),
              "/?velmora_product_cat&count=28&page=1&cat=accessories")
        << "no sort part without a sort";
}

TEST_F(VCProductsByCatTest, FavouritesAskForTheirIdsOnceAndShowTheEmptyText)
{
    // ByIdsSlug lists the products whose ids are in arr_pid, through the related endpoint.
    VCProductsByCat *none = openList(VCProductsByCat::ByIdsSlug, [](VCProductsByCat *list) {
        list->setProperty("arr_pid", QJsonArray());
    });
    ASSERT_TRUE(waitUntil([&] { return loaded(none); }));
    testsupport::pump(50);
    EXPECT_EQ(loadStateText(none), "محصولی یافت نشد");
    // An empty id list still sends one request carrying an encoded empty array, and the empty text
    // shows.
    EXPECT_EQ(targets("velmora_related"),
              std::vector<std::string>{"/?velmora_related&ids=%5B%5D"});

    // Only whole numbers go into the request.
    VCProductsByCat *some = openList(VCProductsByCat::ByIdsSlug, [](VCProductsByCat *list) {
        // Only 104 and the text "112" pass. "abc", the text with a bracket and an ampersand, and
        // 2.5 are dropped, giving ids [104,112] with the brackets percent-encoded.
        list->setProperty("arr_pid", QJsonArray{104, "abc", "112", "1]&cat=x", 2.5});
    });
    ASSERT_TRUE(waitUntil([&] { return some->arr().size() == 2; }));
    EXPECT_EQ(targets("velmora_related").back(), "/?velmora_related&ids=%5B104,112%5D");
    EXPECT_EQ(loadStateText(some), QString());

    // A sort on the favourites sends the same request again.
    chooseSort(some, VCProductsByCat::SortTitles.at(0));
    // A third request means the two earlier ones plus one re-sent by the sort, with the same ids.
    ASSERT_TRUE(waitUntil([&] { return targets("velmora_related").size() == 3; }));
    EXPECT_EQ(targets("velmora_related").back(), "/?velmora_related&ids=%5B104,112%5D");
}

TEST_F(VCProductsByCatTest, ASortChosenWithAFilterInForceKeepsTheFilterAndStartsAgain)
{
    VCProductsByCat *list = openList("accessories");
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28; }));
    scrollToEnd(list);
    ASSERT_TRUE(waitUntil([&] { return list->isEndOfProducts() && loaded(list); }));

    const QString filter = QStringLiteral("{\"filters\":[{\"id\":3}]}");
    // The filter is set after the end was reached. Setting it reloads from page 1.
    list->setFilter(filter);
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28 && loaded(list); }));

    platform::LogRecorder log;
    // SortTitles index 2 gives price descending, as the target checked below shows.
    chooseSort(list, VCProductsByCat::SortTitles.at(2));
    EXPECT_TRUE(
        std::any_of(log.entries().begin(), log.entries().end(),
                    [](const platform::LogLine &l) { return l.text == "Second button tapped"; }));
    EXPECT_EQ(list->page(), 1);
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28 && loaded(list); }));

    const auto requests = shop().server().requestsTo("velmora_product_cat");
    // Four requests: pages 1 and 2, the filtered page 1, and the sorted page 1.
    ASSERT_EQ(requests.size(), 4u);
    // With a filter in force, requests are POSTs carrying the filter text as the body. The sort
    // adds orderby and order to the target.
    EXPECT_EQ(requests[3].method, "POST");
    EXPECT_EQ(requests[3].body, filter.toStdString());
    EXPECT_EQ(requests[3].target,
              "/?velmora_product_cat&count=28&page=1&cat=accessories&orderby=price&order=DESC");
    // The products come in the new order.
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const ObjProduct &product : list->arr()) {
        const qint64 price =
            product.isVariable() ? product.getMaxVaritionPrice() : product.price.toLongLong();
        EXPECT_LE(price, previous) << product.id;
        previous = price;
    }
}

TEST_F(VCProductsByCatTest, AReplyOfAnEarlierSortIsDroppedNotAppended)
{
    demoshop::Fault slow;
    slow.delayMs = 400;
    // A 400 ms delay on the all-products endpoint makes the sort get chosen while page 1 is still
    // pending.
    shop().server().setFault("velmora_product_all", slow);
    VCProductsByCat *list = openList(VCProductsByCat::AllProductsSlug);
    platform::LogRecorder log;
    chooseSort(list, VCProductsByCat::SortTitles.at(3)); // while the first page is on its way
    // Two requests: the first without a sort, then the sorted one.
    ASSERT_TRUE(waitUntil([&] { return targets("velmora_product_all").size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return loaded(list) && !list->arr().isEmpty(); }));
    // The earlier reply comes too, and is dropped.
    EXPECT_TRUE(waitUntil([&] {
        return std::any_of(log.entries().begin(), log.entries().end(),
                           [](const platform::LogLine &l) {
                               return l.text.contains("was dropped: a newer request replaced it");
                           });
    }));
    // Had the stale reply been appended, the list would hold two pages.
    EXPECT_EQ(list->arr().size(), 28) << "one page, not two";
    qint64 previous = 0;
    for (const ObjProduct &product : list->arr()) {
        // SortTitles index 3 is price ascending, so variable products are compared by their lowest
        // variation price.
        const qint64 price =
            product.isVariable() ? product.getMinVaritionPrice() : product.price.toLongLong();
        EXPECT_GE(price, previous) << "cheapest first";
        previous = price;
    }
    EXPECT_EQ(targets("velmora_product_all").back(),
              "/?velmora_product_all&count=28&page=1&orderby=price&order=ASC");
}

TEST_F(VCProductsByCatTest, AFailedFurtherPageSaysSoUnderTheProductsAndIsAskedForAgainAtTheEnd)
{
    demoshop::Fault down;
    // dropConnection makes the server close the connection without replying.
    down.dropConnection = true;
    VCProductsByCat *list = openList(VCProductsByCat::AllProductsSlug);
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28 && loaded(list); }));

    // The fault is set only after page 1 arrived, so only the further page fails.
    shop().server().setFault("velmora_product_all", down);
    scrollToEnd(list);
    ASSERT_TRUE(waitUntil([&] { return loaded(list); }));
    testsupport::pump(50);
    EXPECT_EQ(list->arr().size(), 28);
    // Why, in a band at the bottom edge: the products shown stay usable.
    EXPECT_EQ(loadStateText(list), "ارتباط با فروشگاه برقرار نشد");
    ASSERT_NE(retryButton(list), nullptr);
    const QRect grid = list->collectionView()->geometry();
    // The state band sits on the grid's bottom edge and stays under a quarter of the grid's
    // height.
    EXPECT_EQ(loadState(list)->geometry().bottom(), grid.bottom());
    EXPECT_LT(loadState(list)->height(), grid.height() / 4);
    // The connection notice stands above the band, clear of its button.
    QWidget *retry = retryButton(list);
    // The retry button's area is mapped into window coordinates, to compare it with the last
    // snackbar's geometry.
    const QRect retryArea(retry->mapTo(window.get(), QPoint()), retry->size());
    const QList<QWidget *> notices = window->findChildren<QWidget *>("snackbar");
    ASSERT_FALSE(notices.isEmpty());
    EXPECT_FALSE(notices.last()->geometry().intersects(retryArea));

    // Back up and to the end again, as often as it takes the customer.
    shop().server().clearFaults();
    // While the list is idle, each poll scrolls up 10 steps and back to the end, until 56 products
    // (two pages) are shown or 20000 ms pass. The message prints the state if it times out.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (list->arr().size() >= 56)
                return true;
            if (loaded(list)) {
                wheel(list->collectionView(), -10);
                scrollToEnd(list);
            }
            return false;
        },
        20000))
        << "page " << list->page() << ", ended " << list->isEndOfProducts() << ", products "
        << list->arr().size() << ", asked " << pages("velmora_product_all").size();
    std::vector<std::string> asked = pages("velmora_product_all");
    // Page 2 was asked for at least twice: the failed try and a later one.
    EXPECT_GE(std::count(asked.begin(), asked.end(), "2"), 2) << "page 2 again";
    // Removing repeats that sit next to each other turns, say, 1,2,2,3 into 1,2,3. The first two
    // must then be 1 and 2.
    asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 2),
              (std::vector<std::string>{"1", "2"}))
        << "not page 3 before page 2 has come";
}

// A shop setting for the default product cell, and the grid cell type it must produce.
struct LayoutCase
{
    QJsonValue setting;
    int gridType;
};

class ListStyles : public VCProductsByCatTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(ListStyles, TheLayoutButtonGoesThroughThreeStylesBackToTheShopsGridCell)
{
    // The setting is stored before the list opens, so the screen reads it when loading.
    storeShopSettings("DEFAULT_PRODUCT_CELL", GetParam().setting);
    VCProductsByCat *list = openList("mobile");
    ASSERT_TRUE(waitUntil([&] { return !list->arr().isEmpty() && loaded(list); }));
    EXPECT_EQ(list->ds()->cellType(), GetParam().gridType);
    // The grid style uses cells of 187 by 243.
    EXPECT_EQ(list->collectionView()->itemSize(), QSize(187, 243));

    // Each tap steps the style: from the shop's grid type to 21 at 374 by 206, then to 31, then
    // back to the grid type.
    tapBarItem(list->btnChangeCell());
    EXPECT_EQ(list->ds()->cellType(), 21);
    EXPECT_EQ(list->collectionView()->itemSize(), QSize(374, 206));
    ASSERT_TRUE(waitUntil([&] { return !list->collectionView()->visibleCells().isEmpty(); }));
    // Cells reused for the new style show the product of their row.
    for (platform::CollectionViewCell *cell : list->collectionView()->visibleCells()) {
        auto *row = qobject_cast<CellPrd21 *>(cell);
        ASSERT_NE(row, nullptr);
        // A cell's index() is its row in arr, so each reused row must show the title of that
        // product.
        EXPECT_EQ(row->lbl_title()->text(), list->arr().at(cell->index()).title);
    }
    tapBarItem(list->btnChangeCell());
    EXPECT_EQ(list->ds()->cellType(), 31);
    tapBarItem(list->btnChangeCell());
    EXPECT_EQ(list->ds()->cellType(), GetParam().gridType);
    // cellTypeMain reads 1 in every case, including the cases whose grid type is 2.
    EXPECT_EQ(list->cellTypeMain(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ListStyles,
                         ::testing::Values(LayoutCase{"1", 1}, LayoutCase{"0", 1},
                                           LayoutCase{QJsonValue(QJsonValue::Undefined), 1},
                                           LayoutCase{"2", 2}, LayoutCase{"5", 2}));

TEST_F(VCProductsByCatTest, TheBarHidesWhileScrollingDownAndComesBackOnTheWayUp)
{
    VCProductsByCat *list = openList(VCProductsByCat::AllProductsSlug);
    ASSERT_TRUE(waitUntil([&] { return list->arr().size() == 28 && loaded(list); }));
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // Two wheel steps down hide the bar, and one step up shows it again.
    wheel(list->collectionView(), 2);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    EXPECT_TRUE(list->barsHidden());
    wheel(list->collectionView(), -1);
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_FALSE(list->barsHidden());

    // A new sort starts at the top with the bar shown.
    wheel(list->collectionView(), 2);
    ASSERT_TRUE(nav->isNavigationBarHidden());
    // Choosing SortTitles index 4 while the bar is hidden brings it back.
    chooseSort(list, VCProductsByCat::SortTitles.at(4));
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

TEST_F(VCProductsByCatTest, ATappedProductOpensItsPage)
{
    VCProductsByCat *list = openList("laptop");
    ASSERT_TRUE(waitUntil([&] { return !list->collectionView()->visibleCells().isEmpty(); }));
    // The second visible cell is tapped, and its row's product id is compared with the opened
    // page's product.
    platform::CollectionViewCell *cell = list->collectionView()->visibleCells().at(1);
    tap(cell);
    auto *page = qobject_cast<VCShowProduct *>(top());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->prd().has_value());
    EXPECT_EQ(page->prd()->id, list->arr().at(cell->index()).id);
}

TEST_F(VCProductsByCatTest, EscapePutsTheSortSheetAwayAndKeepsTheOrder)
{
    VCProductsByCat *list = openList("accessories");
    ASSERT_TRUE(waitUntil([&] { return loaded(list); }));
    const std::size_t asked = targets("velmora_product_cat").size();
    realinput::click(testsupport::child<QPushButton>(list, "btnSort"),
                     testsupport::child<QPushButton>(list, "btnSort")->rect().center());
    ASSERT_NE(platform::AlertView::current(), nullptr);
    QWidget *focused = QApplication::focusWidget();
    // Escape goes to the focused widget, or to the window if nothing has focus.
    QTest::keyClick(focused ? focused : window.get(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([] { return platform::AlertView::current() == nullptr; }));
    testsupport::pump(50);
    // No new request was sent, so putting the sheet away keeps the order.
    EXPECT_EQ(targets("velmora_product_cat").size(), asked);
    EXPECT_EQ(top(), list);
}

TEST_F(VCProductsByCatTest, AWindowMadeNarrowKeepsTwoProductsSideBySideWithinIt)
{
    window->resize(1280, 800);
    VCProductsByCat *list = openList("laptop");
    ASSERT_TRUE(waitUntil([&] { return list->collectionView()->visibleCells().size() >= 2; }));
    // After shrinking the window, wait until cells 0 and 1 share a row and two of them fit the
    // width. The +1 allows one pixel of rounding.
    window->resize(375, 700);
    // Both cells of the first row lie side by side inside the narrower list.
    ASSERT_TRUE(waitUntil([&] {
        platform::CollectionViewCell *first = list->collectionView()->cellForItem(0);
        platform::CollectionViewCell *second = list->collectionView()->cellForItem(1);
        const int width = list->collectionView()->width();
        return first && second && first->y() == second->y() && first->width() * 2 <= width + 1 &&
               width <= 375;
    }));
}
