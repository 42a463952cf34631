#include "SubmitStepsFixture.h"

// The submit of the submission steps: one order per attempt, a placed order, a refusal, and the
// failures after which the order may or may not have been placed.

#include <checkout/SavedOrders.h>
#include <checkout/VCOrderDetail.h>
#include <core/PrefSetting.h>

#include <platform/AlertView.h>
#include <platform/FloatingTextField.h>
#include <platform/Snackbar.h>

#include <QPushButton>

using submitstepstest::VCSubmitOrders2Test;
using testsupport::waitUntil;

TEST_F(VCSubmitOrders2Test, AnOrderIsSentOnceWhileItIsOnItsWay)
{
    VCSubmitOrders2 *steps = openSteps("19");
    shop().server().setFault("POST_order", delayed(500));
    steps->click_submit();
    EXPECT_TRUE(steps->isBusy());
    EXPECT_TRUE(steps->loading()->isVisible());
    steps->click_submit();
    // A tap where the button is, whatever covers it while the order is on its way.
    realinput::click(steps->btn_submit(), steps->btn_submit()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
    testsupport::pump(100);
    EXPECT_EQ(shop().requestCount("POST_order"), 1);
}

TEST_F(VCSubmitOrders2Test, APlacedOrderLeavesAnEntryAnEmptyBasketAndItsDetailOnTheRoot)
{
    platform::LogRecorder log;
    VCSubmitOrders2 *steps = openSteps("19");
    platform::ToastRecorder toasts;
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));

    auto *detail = qobject_cast<VCOrderDetail *>(top());
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(nav->viewControllers().size(), 2) << "the root, then the detail";
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("سفارش شما با موفقیت ثبت شد")});
    const QJsonObject order = detail->dic_orders();
    EXPECT_EQ(order["status"].toString(), "processing");
    const QJsonArray entries = PrefSetting().ReadArrKey(SavedOrders::PreferenceKey);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]["order_id"].toString(), QString::number(order["id"].toInteger()));
    EXPECT_EQ(entries[0]["order_key"].toString(), order["order_key"].toString().mid(9));
    EXPECT_EQ(detail->order_key(), entries[0]["order_key"].toString());

    // Nothing of the order, the address or the login reached the log.
    for (const platform::LogLine &line : log.entries()) {
        EXPECT_FALSE(line.text.contains("خیابان آزادی")) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains("09121234567")) << line.text.toStdString();
    }
}

TEST_F(VCSubmitOrders2Test, ARefusedOrderSaysWhyAndChangesNothing)
{
    VCSubmitOrders2 *steps = openSteps("19");
    fillBasket({{126, 0, 5}}); // more than the shop has
    steps->setProperty("dic_order", [&] {
        QJsonObject request = steps->dic_order();
        request.insert("items", OrderRequest::basketItems());
        return request;
    }());
    platform::ToastRecorder toasts;
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return !steps->isBusy(); }));
    ASSERT_EQ(toasts.entries().size(), 1u);
    EXPECT_TRUE(toasts.entries().front().text.startsWith(
        QStringLiteral("در ثبت سفارش خطایی رخ داده است") + "\n"));
    EXPECT_TRUE(toasts.entries().front().text.contains("موجود است"));
    EXPECT_EQ(top(), steps);
    EXPECT_EQ(AppSetting().getBasket().size(), 1);
    EXPECT_TRUE(PrefSetting().ReadArrKey(SavedOrders::PreferenceKey).isEmpty());

    // A refusal ends the attempt: the next tap is a new one, sent at once under a new key.
    platform::AlertRecorder alerts;
    toasts.clear();
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return !steps->isBusy() && !toasts.entries().empty(); }));
    EXPECT_TRUE(alerts.entries().empty());
    EXPECT_EQ(shop().requestCount("GET_order"), 0);
    const std::vector<QJsonObject> sent = bodies("POST_order");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0]["idempotency_key"].toString().isEmpty());
    EXPECT_NE(sent[1]["idempotency_key"], sent[0]["idempotency_key"]);
}

namespace {

// Replies (and a lost connection) after which the order may or may not have been placed: the
// fault, and the reason the screen gives. Every fault but the dropped connection lets the shop
// store the order and only spoils its reply.
struct Unclear
{
    const char *what;
    demoshop::Fault fault;
    QString reason;
};

std::vector<Unclear> unclearFailures()
{
    using F = demoshop::Fault;
    return {
        {"status 500, order stored", F{0, 500, false, std::nullopt},
         QStringLiteral("فروشگاه با خطای 500 پاسخ داد")},
        {"an HTML page with 200", F{0, 0, false, "<html><body>Order received</body></html>"},
         QStringLiteral("پاسخ فروشگاه خوانا نبود")},
        {"garbage with 200", F{0, 0, false, "\x01\x02garbage"},
         QStringLiteral("پاسخ فروشگاه خوانا نبود")},
        {"JSON of another shape", F{0, 0, false, R"({"status":"ok","id":55})"},
         QStringLiteral("پاسخ فروشگاه خوانا نبود")},
        {"no order number", F{0, 0, false, R"({"error":"1"})"},
         QStringLiteral("فروشگاه شماره و کد سفارش را نفرستاد")},
        {"no order key", F{0, 0, false, R"({"error":1,"order_id":412,"order_key":"wc_order_"})"},
         QStringLiteral("فروشگاه شماره و کد سفارش را نفرستاد")},
        {"connection dropped after the body", F{0, 0, true, std::nullopt},
         QStringLiteral("ارتباط با فروشگاه پیش از رسیدن پاسخ قطع شد")},
    };
}

QString unclearText(const QString &reason)
{
    return QStringLiteral(
               "معلوم نیست سفارش شما ثبت شده یا نه: %1.\nسبد خرید نگه داشته شد و "
               "پیش از ارسال دوباره، وضعیت سفارش بررسی می‌شود.")
        .arg(reason);
}

} // namespace

TEST_F(VCSubmitOrders2Test, AnUnclearFailureAndASecondTapLeaveOneOrderShownAsPlaced)
{
    qint64 customer = 40;
    for (const Unclear &c : unclearFailures()) {
        SCOPED_TRACE(c.what);
        logIn(++customer);
        fillBasket({{114, 0, 2}, {116, 0, 1}}); // both with stock for every case
        nav->setViewControllers({new platform::ViewController});
        shop().server().clearRequests();
        VCSubmitOrders2 *steps = openSteps("19");

        // The first tap: one notice, which says the order may be placed; nothing else changes.
        shop().server().setFault("POST_order", c.fault);
        platform::ToastRecorder toasts;
        platform::SnackbarRecorder snackbars;
        tap(steps->btn_submit());
        ASSERT_TRUE(waitUntil([&] { return !steps->isBusy() && !toasts.entries().empty(); }));
        EXPECT_EQ(toastTexts(toasts), QStringList{unclearText(c.reason)});
        EXPECT_TRUE(snackbars.entries().empty()) << "one notice per failure";
        EXPECT_EQ(top(), steps);
        EXPECT_EQ(AppSetting().getBasket().size(), 2);
        EXPECT_TRUE(SavedOrders().entriesOf(customer).isEmpty());

        // (The network layer itself may repeat a request whose connection was lost.)
        const int firstSends = shop().requestCount("POST_order");

        // The second tap asks the shop first, and ends as a placed order does.
        shop().server().clearFaults();
        toasts.clear();
        tap(steps->btn_submit());
        ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
        EXPECT_EQ(shop().requestCount("GET_order"), 1);
        const QJsonArray orders = customerOrders(customer);
        ASSERT_EQ(orders.size(), 1) << "exactly one order at the shop";
        const bool stored = !c.fault.dropConnection;
        EXPECT_EQ(shop().requestCount("POST_order"), stored ? firstSends : firstSends + 1)
            << "sent again only when the shop had none";
        for (const QJsonObject &sent : bodies("POST_order")) {
            EXPECT_FALSE(sent["idempotency_key"].toString().isEmpty());
            EXPECT_EQ(sent["idempotency_key"], bodies("POST_order")[0]["idempotency_key"])
                << "one attempt, one key";
        }
        EXPECT_EQ(toastTexts(toasts),
                  QStringList{stored ? QStringLiteral("سفارش شما پیش از این ثبت شده بود")
                                     : QStringLiteral("سفارش شما با موفقیت ثبت شد")});
        auto *detail = qobject_cast<VCOrderDetail *>(top());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(nav->viewControllers().size(), 2) << "the root, then the detail";
        EXPECT_EQ(detail->dic_orders()["id"], orders[0]["id"]);
        EXPECT_TRUE(AppSetting().getBasket().isEmpty());
        const QJsonArray entries = SavedOrders().entriesOf(customer);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0]["order_id"].toString(), QString::number(orders[0]["id"].toInteger()));
    }
}

TEST_F(VCSubmitOrders2Test, ACouponTriedWhileTheOrderIsOnItsWayLeavesTheSentOrderToLookFor)
{
    logIn(61);
    VCSubmitOrders2 *steps = openSteps("31"); // one rate; "nowruz" takes 2,000,000 off
    choose(steps->tbl_pardakht(), 0);
    tap(steps->txt_copun());
    type(steps->txt_copun(), "nowruz", false);

    // The order goes out and is stored, but its reply is spoilt; meanwhile the customer's Enter
    // in the coupon field tries the coupon, and the shop accepts it.
    shop().server().setFault("POST_order", demoshop::Fault{400, 500, false, std::nullopt});
    platform::ToastRecorder toasts;
    steps->click_submit();
    ASSERT_TRUE(steps->isBusy());
    QTest::keyClick(steps->txt_copun(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] {
        return !steps->isBusy() && toastTexts(toasts).contains(unclearText(
                                       QStringLiteral("فروشگاه با خطای 500 پاسخ داد")));
    }));
    ASSERT_EQ(bodies("velmora_coupon").size(), 1u);
    ASSERT_EQ(steps->discount(), 2000000);

    // The second tap looks for the order that went out, and finds it.
    shop().server().clearFaults();
    toasts.clear();
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
    EXPECT_EQ(customerOrders(61).size(), 1) << "exactly one order at the shop";
    EXPECT_EQ(shop().requestCount("POST_order"), 1);
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("سفارش شما پیش از این ثبت شده بود")});
    EXPECT_TRUE(AppSetting().getBasket().isEmpty());
}

TEST_F(VCSubmitOrders2Test, AfterAnUnclearFailureAGuestIsAskedBeforeTheOrderGoesAgain)
{
    for (const Unclear &c : unclearFailures()) {
        SCOPED_TRACE(c.what);
        fillBasket({{114, 0, 2}, {116, 0, 1}}); // both with stock for every case
        nav->setViewControllers({new platform::ViewController});
        shop().server().clearRequests();
        const int stockBefore = stockOf(114);
        VCSubmitOrders2 *steps = openSteps("19");
        shop().server().setFault("POST_order", c.fault);
        platform::ToastRecorder toasts;
        tap(steps->btn_submit());
        ASSERT_TRUE(waitUntil([&] { return !steps->isBusy() && !toasts.entries().empty(); }));
        EXPECT_EQ(toastTexts(toasts), QStringList{unclearText(c.reason)});
        shop().server().clearFaults();

        // Each tap asks; «فعلا نه» sends nothing and keeps the basket.
        platform::AlertRecorder alerts;
        tap(steps->btn_submit());
        ASSERT_EQ(alerts.entries().size(), 1u);
        EXPECT_EQ(alerts.entries()[0].title, "ممکن است سفارش شما ثبت شده باشد");
        EXPECT_TRUE(alerts.entries()[0].message.contains("ممکن است دو سفارش ثبت شود"));
        EXPECT_EQ(alerts.entries()[0].buttons, (QStringList{"ارسال دوباره", "فعلا نه"}));
        tapAlertButton("فعلا نه");
        testsupport::pump(50);
        const int firstSends = shop().requestCount("POST_order");
        if (!c.fault.dropConnection) {
            EXPECT_EQ(firstSends, 1);
        }
        EXPECT_EQ(top(), steps);
        EXPECT_EQ(AppSetting().getBasket().size(), 2);

        // «ارسال دوباره» sends the same attempt: a shop that stored it answers with that order.
        tap(steps->btn_submit());
        ASSERT_EQ(alerts.entries().size(), 2u);
        tapAlertButton("ارسال دوباره");
        ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
        EXPECT_NE(qobject_cast<VCOrderDetail *>(top()), nullptr);
        const std::vector<QJsonObject> sent = bodies("POST_order");
        ASSERT_EQ(sent.size(), std::size_t(firstSends) + 1);
        EXPECT_EQ(sent.back()["idempotency_key"], sent.front()["idempotency_key"]);
        EXPECT_EQ(stockOf(114), stockBefore - 2) << "one order took its units";
        EXPECT_TRUE(AppSetting().getBasket().isEmpty());
    }
}

TEST_F(VCSubmitOrders2Test, AnOrderThatNeverReachedTheShopIsSentAgainAtOnce)
{
    VCSubmitOrders2 *steps = openSteps("19");
    const int port = shop().server().port();
    shop().server().stop();
    platform::ToastRecorder toasts;
    platform::SnackbarRecorder snackbars;
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return !steps->isBusy() && !toasts.entries().empty(); }));
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("در ثبت سفارش خطایی رخ داده است") +
                                              "\nارتباط با فروشگاه برقرار نشد"});
    EXPECT_TRUE(snackbars.entries().empty()) << "one notice per failure";

    ASSERT_EQ(shop().server().start(port), port);
    platform::AlertRecorder alerts;
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
    EXPECT_TRUE(alerts.entries().empty());
    EXPECT_EQ(shop().requestCount("GET_order"), 0);
    EXPECT_NE(qobject_cast<VCOrderDetail *>(top()), nullptr);
}
