/*
 * Tests CVHList, the horizontal product list, against the demo shop server. The tests cover paging
 * under server faults, a failed first page retried on app activation, an empty category, and the
 * layout of a long title. Faults are set per endpoint on the server. Requests are counted, and
 * their targets are read back to see which page was asked for. The helpers read the list's state
 * from its "loadState" child, and fetch reference ids straight from the server to compare with
 * what the list gathered.
 */
#include <home/blocks/CVHList.h>

#include <core/LInkMaker.h>
#include <views/LoadStateView.h>

#include <platform/Application.h>
#include <platform/CollectionView.h>
#include <platform/FitLabel.h>
#include <platform/Http.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "support/DemoShop.h"
#include "support/TestSupport.h"

using testsupport::waitUntil;

namespace {

// Searches all descendants for the child named "loadState" and returns its state.
LoadStateView::State stateOf(const CVHList &list)
{
    return list.findChild<LoadStateView *>(QStringLiteral("loadState"))->state();
}

bool failed(const CVHList &list)
{
    return stateOf(list) == LoadStateView::State::Failed;
}

QList<int> idsOf(const QList<ObjProduct> &products)
{
    QList<int> ids;
    for (const ObjProduct &p : products)
        ids.append(p.id);
    return ids;
}

// The ids of the products at an address, fetched by the test itself.
QList<int> productIdsAt(const QString &address)
{
    QList<int> ids;
    bool done = false;
    // Reads the "products" array of the reply body and takes each product's "id" as an int.
    platform::Http::get(address, [&](const platform::HttpResponse &r) {
        for (const QJsonValue &p : QJsonDocument::fromJson(r.body)["products"].toArray())
            ids.append(p["id"].toInt());
        done = true;
    });
    EXPECT_TRUE(waitUntil([&] { return done; }));
    return ids;
}

struct PageFault
{
    const char *what;
    demoshop::Fault fault;
};
void PrintTo(const PageFault &f, std::ostream *os)
{
    *os << f.what;
}

// Four ways a page can fail: a dropped connection, a 502 with an HTML body, JSON cut off
// mid-object, and a valid object with no "products". Each must count as a failure, never as an
// empty last page.
const PageFault kPageFaults[] = {
    {"no reply", demoshop::Fault{0, 0, true, std::nullopt}},
    {"an error page", demoshop::Fault{0, 502, false, std::string("<html>Bad Gateway</html>")}},
    {"a cut-off reply", demoshop::Fault{0, 0, false, std::string(R"({"products":[{"id":1)")}},
    {"an object without products",
     demoshop::Fault{0, 0, false, std::string(R"({"code":"rest_no_route"})")}},
};

class CVHListPaging : public testsupport::ShopTest, public ::testing::WithParamInterface<PageFault>
{
protected:
    // Returns an empty string when the endpoint saw no request, so a find("page=2") check fails
    // instead of reading past an empty list.
    std::string lastRequestTarget(const std::string &endpoint) const
    {
        const auto requests = m_shop->server().requestsTo(endpoint);
        return requests.empty() ? std::string() : requests.back().target;
    }
    // Draws the last cell of the list again, as the customer scrolling back to its end does.
    static void reachTheEnd(CVHList &list)
    {
        // Scrolling to the top and back makes the last cell be drawn anew, and drawing the last
        // cell is what asks for the next page.
        list.collectionV()->scrollToItem(0);
        testsupport::pump(20);
        list.collectionV()->scrollToItem(int(list.arr().size() - 1));
    }
};

} // namespace

TEST_P(CVHListPaging, AFailedPageIsAskedForAgainTheNextTimeTheEndIsReached)
{
    // Only this layout pages through all products; its first page fills exactly PageSize items.
    CVHList list(CVHList::AllProductsLayout, 0);
    list.setupListAll();
    ASSERT_TRUE(waitUntil([&] { return list.arr().size() == CVHList::PageSize; }));
    list.show();
    testsupport::pump();

    // The fault affects only later requests, so the page already loaded stays in place.
    m_shop->server().setFault("velmora_product_all", GetParam().fault);
    reachTheEnd(list);
    ASSERT_TRUE(waitUntil([&] { return failed(list); }));
    EXPECT_FALSE(list.isEndOfProducts()); // a failure is not an empty last page
    EXPECT_EQ(list.arr().size(), CVHList::PageSize);
    // The failed request was for page 2.
    EXPECT_NE(lastRequestTarget("velmora_product_all").find("page=2"), std::string::npos);

    m_shop->server().clearFaults();
    // After the failure the list must ask for page 2 again, not move on to page 3.
    reachTheEnd(list);
    ASSERT_TRUE(waitUntil([&] { return list.arr().size() > CVHList::PageSize; }));
    EXPECT_NE(lastRequestTarget("velmora_product_all").find("page=2"), std::string::npos);
    EXPECT_FALSE(failed(list));
    // The reference is the server's reply to one request built with 2 * PageSize, trimmed to the
    // list's length, so the two pages joined must match server order with no gap or repeat.
    EXPECT_EQ(idsOf(list.arr()),
              productIdsAt(LInkMaker().getProductAll(2 * CVHList::PageSize, 1, QString()))
                  .mid(0, list.arr().size()));
}

TEST_P(CVHListPaging, AFailedFirstPageIsAskedForAgainAtTheNextActivation)
{
    // Row and grid layouts load by category, and the all-products layout uses its own endpoint;
    // each runs with the fault set afresh.
    for (const auto &[layout, endpoint] :
         {std::pair{CVHList::RowLayout, "velmora_product_cat"},
          std::pair{CVHList::GridLayout, "velmora_product_cat"},
          std::pair{CVHList::AllProductsLayout, "velmora_product_all"}}) {
        // Labels any failure in this loop with the layout being run.
        SCOPED_TRACE(layout);
        m_shop->server().setFault(endpoint, GetParam().fault);
        CVHList list(layout, 0);
        if (layout == CVHList::AllProductsLayout)
            list.setupListAll();
        else
            list.setupList("mobile", QStringLiteral("گوشی موبایل"), QJsonValue::Null);
        ASSERT_TRUE(waitUntil([&] { return failed(list); }));
        EXPECT_TRUE(list.arr().isEmpty());

        m_shop->server().clearFaults();
        // Activation is the only thing that can ask again here; no scroll or tap happens.
        platform::Application::postBecameActive();
        ASSERT_TRUE(waitUntil([&] { return !list.arr().isEmpty(); }));
        EXPECT_FALSE(failed(list));

        // A list that has its products asks for nothing at the next activation.
        const int asked = m_shop->requestCount(endpoint);
        platform::Application::postBecameActive();
        testsupport::pump(100);
        EXPECT_EQ(m_shop->requestCount(endpoint), asked);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, CVHListPaging, ::testing::ValuesIn(kPageFaults));

// A valid reply with an empty products array must give the Empty state, unlike the faults above,
// which give Failed.
TEST_F(CVHListPaging, AnEmptyCategoryIsAnEmptyRowNotAFailure)
{
    CVHList row(CVHList::RowLayout, 0);
    m_shop->server().setFault("velmora_product_cat",
                              demoshop::Fault{0, 0, false, std::string(R"({"products":[]})")});
    row.setupList("empty", QStringLiteral("خالی"), QJsonValue::Null);
    // Waiting for the one request first makes the Empty state checked next the result of the
    // reply, not a state from before any load.
    ASSERT_TRUE(waitUntil([&] { return m_shop->requestCount("velmora_product_cat") == 1; }));
    EXPECT_TRUE(waitUntil([&] { return stateOf(row) == LoadStateView::State::Empty; }));
    EXPECT_TRUE(row.arr().isEmpty());
}

namespace {
class CVHListLook : public testsupport::ShopTest
{
};
} // namespace

TEST_F(CVHListLook, ALongTitleIsDrawnWithinItsRoomBesideTheMoreButton)
{
    CVHList row(CVHList::RowLayout, 0);
    const QString name = QStringLiteral(
        "پرفروش‌ترین گوشی‌های هوشمند و تبلت‌های این ماه با ارسال رایگان");
    row.setupList("mobile", name, QJsonValue::Null);
    ASSERT_TRUE(waitUntil([&] { return !row.arr().isEmpty(); }));
    row.show();
    testsupport::pump(50);
    QLabel *title = row.lbl_title();
    QPushButton *more = row.btn_more();
    ASSERT_NE(more, nullptr);
    // What the label draws: the fitted font and text of a label that fits its text, or its own.
    const auto *fit = qobject_cast<platform::FitLabel *>(title);
    const QFontMetrics metrics(fit ? fit->fittedFont() : title->font());
    const QString drawn = fit ? fit->shownText() : title->text();
    // The text actually drawn must fit within the label's content width.
    EXPECT_LE(metrics.horizontalAdvance(drawn), title->contentsRect().width());
    // Shrinking the font to fit must stop at 9 points or more.
    EXPECT_GE(QFontInfo(fit ? fit->fittedFont() : title->font()).pointSizeF(), 9);
    EXPECT_EQ(title->text(), name); // the whole title stays the label's text
    // The title and the more button must not overlap, and both must lie inside the row.
    EXPECT_FALSE(title->geometry().intersects(more->geometry()));
    EXPECT_TRUE(row.rect().contains(title->geometry()));
    EXPECT_TRUE(row.rect().contains(more->geometry()));
}
