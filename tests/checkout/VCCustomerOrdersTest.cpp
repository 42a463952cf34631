/*
 * Checks the order history screen for guests and for logged-in customers against the demo shop. A
 * guest's list is built from the entries SavedOrders keeps for whoever was logged in when each
 * entry was saved. A customer's list comes from a GET_order query filtered by customer id and sent
 * with that customer's credentials. Tests place orders through the fixture, open the screen, wait
 * for its loading flag, and then check the rows, the load-state view and the requests the shop
 * received.
 */
#include "CheckoutFixture.h"

#include <checkout/CellCustomerOrders.h>
#include <checkout/CellUnRegOrder.h>
#include <checkout/SavedOrders.h>
#include <checkout/VCCustomerOrders.h>
#include <checkout/VCOrderDetail.h>
#include <core/PrefSetting.h>

#include <platform/Spinner.h>

using checkouttest::CheckoutTest;
using testsupport::waitUntil;

namespace {

// Opens the history and waits for its loading flag, then pumps events so the table's cells exist.
class VCCustomerOrdersTest : public CheckoutTest
{
protected:
    VCCustomerOrders *openHistory()
    {
        auto *history = open<VCCustomerOrders>("VCCustomerOrders");
        EXPECT_TRUE(waitUntil([&] { return !history->isLoading(); }));
        testsupport::pump(20);
        return history;
    }

    // An entry as the submission steps keep it, for whoever is logged in now.
    static void saveEntry(const QJsonObject &reply)
    {
        // The order key minus its first nine characters is what is saved; the guest row shows this
        // part as its tracking code.
        SavedOrders().append(reply["order_id"].toInteger(), reply["order_key"].toString().mid(9));
    }
};

} // namespace

TEST_F(VCCustomerOrdersTest, AGuestWithoutEntriesSeesAnEmptyListAndNothingIsAsked)
{
    platform::ToastRecorder toasts;
    VCCustomerOrders *history = openHistory();
    EXPECT_FALSE(history->showsCustomerOrders());
    EXPECT_EQ(history->table_V()->numberOfRows(), 0);
    LoadStateView *state = loadState(history, "ordersState");
    EXPECT_EQ(state->state(), LoadStateView::State::Empty);
    EXPECT_EQ(stateText(state), QStringLiteral("سفارشی با این دستگاه ثبت نشده است"));
    EXPECT_TRUE(toasts.entries().empty());
    // A guest with no entries causes no order query at all.
    EXPECT_EQ(shop().requestCount("GET_order"), 0);
}

TEST_F(VCCustomerOrdersTest, AGuestSeesTheGuestEntriesAndOpensThemByTrackingCode)
{
    const QJsonObject first = placeOrder({{116, 0, 1}}, "cod", "flat_rate:1");
    saveEntry(first);
    logIn(41);
    // This entry is saved while 41 is logged in, so it is left out of the guest's list.
    saveEntry(placeOrder({{116, 0, 1}}, "cod", "flat_rate:1", 41));
    UserSetting().logout();
    // An entry whose order the shop no longer knows.
    SavedOrders().append(99, "AAAAAAAAAAAAA");

    VCCustomerOrders *history = openHistory();
    ASSERT_EQ(history->table_V()->numberOfRows(), 2) << "the customer's entry stays out";
    // The rows keep the saved order: the first order, then the entry for 99.
    auto *cell = qobject_cast<CellUnRegOrder *>(history->table_V()->cellForRow(0));
    ASSERT_NE(cell, nullptr);
    const QString code = first["order_key"].toString().mid(9);
    EXPECT_EQ(cell->lbl_rah()->text(), "کد رهگیری : " + code);
    EXPECT_EQ(cell->lbl_code()->text(),
              QStringLiteral("شماره سفارش: %1").arg(first["order_id"].toInteger()));

    platform::ToastRecorder toasts;
    // Opening the unknown entry queries the shop, gets nothing, shows NotFoundText and stays on
    // the list.
    tap(history->table_V()->cellForRow(1));
    ASSERT_TRUE(waitUntil([&] { return !toasts.entries().empty(); }));
    EXPECT_EQ(toastTexts(toasts), QStringList{VCCustomerOrders::NotFoundText});
    EXPECT_EQ(top(), history);

    tap(history->table_V()->cellForRow(0));
    ASSERT_TRUE(waitUntil([&] { return top() != history; }));
    auto *detail = qobject_cast<VCOrderDetail *>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->dic_orders()["id"], first["order_id"]);
    // The first recorded GET_order is that lookup, and it filters by the tracking code rather than
    // the order id.
    EXPECT_EQ(bodies("GET_order").front()["filter"].toObject(),
              (QJsonObject{{"order_id", "AAAAAAAAAAAAA"}}));
}

TEST_F(VCCustomerOrdersTest, ACustomerSeesTheirOwnOrdersAsTheShopReportsThem)
{
    const QJsonObject older = placeOrder({{116, 0, 1}}, "cod", "flat_rate:1", 41);
    const QJsonObject newer = placeOrder({{114, 0, 2}}, "zarinpal", "flat_rate:1", 41);
    // This order belongs to another customer and must not appear among 41's rows.
    placeOrder({{116, 0, 1}}, "cod", "flat_rate:1", 42);
    logIn(41);
    VCCustomerOrders *history = openHistory();
    EXPECT_TRUE(history->showsCustomerOrders());
    EXPECT_EQ(bodies("GET_order").back()["filter"].toObject(),
              (QJsonObject{{"customer_id", "41"}}));
    // The customer's own data is read with the customer's credentials.
    EXPECT_EQ(shop().server().requestsTo("GET_order").back().header("Authorization"),
              "Basic " + QByteArray("maryam@example.com:p@ss+w&rd").toBase64().toStdString());
    ASSERT_EQ(history->table_V()->numberOfRows(), 2);
    // Row 0 is the newer order, so the shop's reply order puts the newest first.
    auto *cell = qobject_cast<CellCustomerOrders *>(history->table_V()->cellForRow(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lbl_faktor()->text(),
              QStringLiteral("شماره سفارش:%1").arg(newer["order_id"].toInteger()));
    EXPECT_EQ(cell->lbl_status()->text(), "در انتظار پرداخت");
    EXPECT_EQ(testsupport::plain(cell->lbl_total()->text()), "895,200 تومان")
        << "grouped, in the shop's unit";
    EXPECT_FALSE(cell->lbl_date()->text().isEmpty());
    EXPECT_EQ(qobject_cast<CellCustomerOrders *>(history->table_V()->cellForRow(1))
                  ->lbl_status()
                  ->text(),
              "در حال انجام");

    const int queries = shop().requestCount("GET_order");
    tap(history->table_V()->cellForRow(1));
    auto *detail = qobject_cast<VCOrderDetail *>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->dic_orders()["id"], older["order_id"]);
    // The detail screen gets the row's record directly, with no further query.
    EXPECT_EQ(shop().requestCount("GET_order"), queries) << "the record is handed over";
}

TEST_F(VCCustomerOrdersTest, TotalsAreInTheShopsOwnUnitWithTheirDigitsGrouped)
{
    // A shop that prices in rials.
    storeShopSettings("DEFAULT_UNIT_APP", QStringLiteral("ریال"));
    const QJsonObject order = placeOrder({{116, 0, 2}}, "cod", "flat_rate:1", 41);
    logIn(41);
    VCCustomerOrders *history = openHistory();
    ASSERT_EQ(history->table_V()->numberOfRows(), 1);
    auto *cell = qobject_cast<CellCustomerOrders *>(history->table_V()->cellForRow(0));
    ASSERT_NE(cell, nullptr);
    const qint64 total = shopOrder(order["order_key"].toString().mid(9))["total"].toInteger();
    // A total of at least seven digits makes the grouping separators appear in the text.
    ASSERT_GT(total, 999999);
    EXPECT_EQ(testsupport::plain(cell->lbl_total()->text()),
              QStringLiteral("%1 ریال").arg(AppSetting().priceSeperatorInt(total)));
    EXPECT_FALSE(cell->lbl_total()->text().contains("تومان"));
}

TEST_F(VCCustomerOrdersTest, TheHistoryShowsItsLoadingItsEmptyTextAndAFailureThatARetryMends)
{
    logIn(43);
    platform::ToastRecorder toasts;

    // Loading: the shop answers late.
    shop().server().setFault("GET_order", delayed(800));
    auto *history = open<VCCustomerOrders>("VCCustomerOrders");
    LoadStateView *state = loadState(history, "ordersState");
    EXPECT_EQ(state->state(), LoadStateView::State::Loading);
    EXPECT_TRUE(state->isVisible());
    EXPECT_TRUE(state->findChild<platform::Spinner *>("loading")->isAnimating());

    // Empty: the customer has no orders yet.
    ASSERT_TRUE(waitUntil([&] { return !history->isLoading(); }));
    EXPECT_EQ(state->state(), LoadStateView::State::Empty);
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(stateText(state), "سوابق خرید خالی است");
    // An empty history offers no retry.
    EXPECT_FALSE(retryButton(state)->isVisible());
    EXPECT_TRUE(toasts.entries().empty()) << "said on the page, not in a passing notice";
    nav->popViewController();
    testsupport::pump(10);

    // Failed: a page where the orders should be; «تلاش دوباره» asks again.
    const QJsonObject order = placeOrder({{116, 0, 1}}, "cod", "flat_rate:1", 43);
    // An HTML page instead of JSON makes the load fail with the unreadable-reply text.
    shop().server().setFault("GET_order", answering("<html><body>Service busy</body></html>"));
    history = open<VCCustomerOrders>("VCCustomerOrders");
    state = loadState(history, "ordersState");
    ASSERT_TRUE(waitUntil([&] { return state->state() == LoadStateView::State::Failed; }));
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(stateText(state), "پاسخ فروشگاه خوانا نبود");
    EXPECT_EQ(history->table_V()->numberOfRows(), 0);

    shop().server().clearFaults();
    tapRetry(state);
    // The retry puts the state back to Loading at once, before the reply arrives.
    EXPECT_EQ(state->state(), LoadStateView::State::Loading);
    ASSERT_TRUE(waitUntil([&] { return !history->isLoading(); }));
    EXPECT_FALSE(state->isVisible());
    ASSERT_EQ(history->table_V()->numberOfRows(), 1);
    auto *cell = qobject_cast<CellCustomerOrders *>(history->table_V()->cellForRow(0));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->lbl_faktor()->text(),
              QStringLiteral("شماره سفارش:%1").arg(order["order_id"].toInteger()));
}
