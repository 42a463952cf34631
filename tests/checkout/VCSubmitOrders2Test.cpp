#include "CheckoutFixture.h"
#include "account/WalletFixture.h"
#include "support/TestSupport.h"

#include <views/CellPeymentMethods.h>
#include <checkout/SavedOrders.h>
#include <checkout/VCOrderDetail.h>
#include <checkout/VCSubmitOrders2.h>
#include <core/PrefSetting.h>

#include <platform/AlertView.h>
#include <platform/FitLabel.h>
#include <platform/LinearLayout.h>
#include <platform/FloatingTextField.h>
#include <platform/Snackbar.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QSet>
#include <QStyleOptionButton>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

using checkouttest::CheckoutTest;
using testsupport::waitUntil;

namespace {

// The price summary as the customer reads it, row by row: the caption and the amount beside it.
QStringList summary(VCSubmitOrders2 *steps)
{
    auto *grid = qobject_cast<QGridLayout *>(steps->lbl_result()->layout());
    QStringList rows;
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        QLayoutItem *caption = grid->itemAtPosition(row, 0);
        QLayoutItem *amount = grid->itemAtPosition(row, 1);
        if (caption && amount) {
            rows.append(static_cast<QLabel *>(caption->widget())->text() + u' ' +
                        static_cast<QLabel *>(amount->widget())->text());
        }
    }
    return rows;
}

class VCSubmitOrders2Test : public CheckoutTest
{
protected:
    void SetUp() override
    {
        CheckoutTest::SetUp();
        fillBasket({{114, 0, 2}, {101, 1012, 1}}); // 780,000 + 27,900,000
        nav->setViewControllers({new platform::ViewController});
    }

    // The submission steps for the basket, shipped to the province; waits for the opening
    // requests.
    VCSubmitOrders2 *openSteps(const QJsonValue &state, bool wait = true)
    {
        const QJsonObject address = OrderRequest::address(
            {"سارا", "احمدی", "خیابان آزادی", "شهر", state, "09121234567", "", ""});
        const QJsonObject request = OrderRequest::build(address, "");
        auto *steps = open<VCSubmitOrders2>("VCSubmitOrders2", [&](VCSubmitOrders2 *screen) {
            screen->setProperty("dic_order", request);
        });
        if (wait)
            settle(steps);
        return steps;
    }

    static void settle(VCSubmitOrders2 *steps)
    {
        EXPECT_TRUE(waitUntil([&] { return !steps->isBusy(); }));
        testsupport::pump(20);
    }

    static QStringList rowTexts(platform::TableView *table)
    {
        QStringList texts;
        for (platform::CollectionViewCell *cell : table->visibleCells())
            texts.append(
                testsupport::plain(static_cast<CellPeymentMethods *>(cell)->lbl()->text()));
        return texts;
    }

    // Taps a row of a choice table as the customer does.
    static void choose(platform::TableView *table, int row) { tap(table->cellForRow(row)); }

    // The customer's orders as the shop keeps them, newest first.
    QJsonArray customerOrders(qint64 customerId)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply = client.Post(
            "/?GET_order",
            LInkMaker().getOrdersParms(QString::number(customerId), QString()).toStdString(),
            "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(
                           QByteArray::fromStdString(reply->body))["out"]["orders"]
                           .toArray()
                     : QJsonArray();
    }

    // The units of a product the shop still has.
    int stockOf(int product)
    {
        httplib::Client client("127.0.0.1", shop().server().port());
        auto reply =
            client.Get(("/?velmora_related&ids=[" + std::to_string(product) + "]").c_str());
        EXPECT_TRUE(reply);
        return reply ? QJsonDocument::fromJson(
                           QByteArray::fromStdString(reply->body))["products"][0]["stock_quantity"]
                           .toInt()
                     : -1;
    }

    // Taps the button of the alert on screen that shows this title.
    static void tapAlertButton(const QString &title)
    {
        platform::AlertView *alert = platform::AlertView::current();
        ASSERT_NE(alert, nullptr);
        for (QPushButton *button : alert->findChildren<QPushButton *>()) {
            if (button->text() == title && button->isVisible()) {
                realinput::click(button, button->rect().center());
                return;
            }
        }
        ADD_FAILURE() << "no button " << title.toStdString();
    }
};

} // namespace

TEST_F(VCSubmitOrders2Test, TheProvincesMethodsAndRatesWaitForTheCustomersChoice)
{
    VCSubmitOrders2 *steps = openSteps(8);
    EXPECT_EQ(rowTexts(steps->tbl_pardakht()),
              (QStringList{"پرداخت آنلاین (درگاه زرین‌پال)",
                           "کارت به کارت", "پرداخت با چک", "پرداخت در محل"}));
    EXPECT_EQ(rowTexts(steps->tbl_ersal()),
              (QStringList{"پیک موتوری  :  45,000 تومان", "تحویل حضوری از فروشگاه"}))
        << "a rate that costs nothing shows its label alone";
    EXPECT_EQ(steps->selectedPaymentId(), "");
    EXPECT_EQ(steps->selectedShippingId(), "");
    EXPECT_EQ(summary(steps), (QStringList{"قیمت کل: 28,680,000 تومان", "مالیات: 2,581,200 تومان",
                                           "مجموع: 31,261,200 تومان"}));

    platform::ToastRecorder toasts;
    tap(steps->btn_submit());
    choose(steps->tbl_ersal(), 0);
    tap(steps->btn_submit());
    EXPECT_EQ(toastTexts(toasts),
              (QStringList{QStringLiteral("لطفا یکی از روش های ارسال را انتخاب کنید"),
                           QStringLiteral("لطفا یکی از روش های پرداخت را انتخاب کنید")}));
    EXPECT_EQ(summary(steps).at(2), "حمل و نقل: 45,000 تومان");
    EXPECT_EQ(summary(steps).at(3), "مجموع: 31,306,200 تومان");
    // The captions start at one right edge, and so do the amounts.
    for (const char *column : {"lbl_result_caption", "lbl_result_amount"}) {
        QSet<int> starts;
        for (QLabel *label : steps->lbl_result()->findChildren<QLabel *>(column))
            starts.insert(inkSpan(label, steps).second);
        EXPECT_EQ(starts.size(), 1) << column;
    }

    choose(steps->tbl_pardakht(), 3);
    EXPECT_EQ(steps->btn_submit()->text(), QStringLiteral("ثبت سفارش"));
    EXPECT_EQ(steps->lbl_payment_info()->text(),
              "مبلغ را هنگام تحویل سفارش با کارتخوان پیک بپردازید.");
    EXPECT_TRUE(
        static_cast<CellPeymentMethods *>(steps->tbl_pardakht()->cellForRow(3))->isChecked());
    choose(steps->tbl_pardakht(), 0);
    EXPECT_EQ(steps->btn_submit()->text(), QStringLiteral("ثبت سفارش و پرداخت"));
    EXPECT_FALSE(
        static_cast<CellPeymentMethods *>(steps->tbl_pardakht()->cellForRow(3))->isChecked());
    EXPECT_EQ(shop().requestCount("POST_order"), 0);
}

TEST_F(VCSubmitOrders2Test, TheCardToTransferToReadsInItsOrder)
{
    VCSubmitOrders2 *steps = openSteps(8);
    choose(steps->tbl_pardakht(), 1); // «کارت به کارت»
    QLabel *info = steps->lbl_payment_info();
    EXPECT_EQ(testsupport::plain(info->text()),
              "مبلغ سفارش را به کارت ۶۰۳۷-۹۹۷۵-۱۲۳۴-۵۶۷۸ به نام فروشگاه ستاره نو "
              "واریز کنید و شماره پیگیری را به پشتیبانی بدهید.");
    const QList<qreal> groups =
        testsupport::groupPositions(info, {"۶۰۳۷", "۹۹۷۵", "۱۲۳۴", "۵۶۷۸"});
    ASSERT_EQ(groups.size(), 4);
    EXPECT_TRUE(std::is_sorted(groups.cbegin(), groups.cend()) && groups.first() < groups.last())
        << "the groups stand left to right, first group first";
}

TEST_F(VCSubmitOrders2Test, OneMethodAndOneRateAreChosenWithoutATap)
{
    VCSubmitOrders2 *steps = openSteps("19");
    EXPECT_EQ(steps->selectedPaymentId(), "cod");
    EXPECT_EQ(steps->selectedShippingId(), "flat_rate:3");
    EXPECT_EQ(steps->btn_submit()->text(), QStringLiteral("ثبت سفارش"));
    EXPECT_EQ(summary(steps), (QStringList{"قیمت کل: 28,680,000 تومان", "حمل و نقل: 50,000 تومان",
                                           "مجموع: 28,730,000 تومان"}));
    // The rates were asked with the method already chosen.
    EXPECT_EQ(bodies("GET_shipping_methods").back()["payment_method"].toString(), "cod");
}

TEST_F(VCSubmitOrders2Test, WithoutRatesTheShippingChoiceIsHiddenAndNotSent)
{
    VCSubmitOrders2 *steps = openSteps("16");
    EXPECT_FALSE(steps->tbl_ersal()->isVisible());
    EXPECT_FALSE(steps->lbl_shipping()->isVisible());
    EXPECT_TRUE(steps->tbl_pardakht()->isVisible());
    choose(steps->tbl_pardakht(), 1);
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
    EXPECT_FALSE(bodies("POST_order").back().contains("shipping_lines"));
}

TEST_F(VCSubmitOrders2Test, CouponsAreTriedAndTheSummaryFollowsTheShop)
{
    VCSubmitOrders2 *steps = openSteps("31"); // no tax, free shipping
    EXPECT_EQ(summary(steps),
              (QStringList{"قیمت کل: 28,680,000 تومان", "مجموع: 28,680,000 تومان"}));

    platform::ToastRecorder toasts;
    tap(steps->txt_copun());
    type(steps->txt_copun(), "nowruz"); // Enter tries it
    settle(steps);
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("کوپن شما اعمال شد")});
    EXPECT_EQ(steps->discount(), 2000000);
    EXPECT_EQ(summary(steps).at(1), "تخفیف: 2,000,000 تومان");
    EXPECT_EQ(summary(steps).at(2), "مجموع: 26,680,000 تومان");
    const QJsonObject coupon = bodies("velmora_coupon").back();
    EXPECT_EQ(coupon["coupon_code"].toString(), "nowruz");
    EXPECT_EQ(coupon["user_login"].toString(), "") << "nobody is logged in";
    EXPECT_EQ(coupon["user_password"].toString(), "");
    const QJsonObject rates = bodies("GET_shipping_methods").back();
    EXPECT_FALSE(rates.contains("coupon_code"));
    EXPECT_EQ(rates["coupon_lines"][0]["code"].toString(), "nowruz");
    EXPECT_EQ(rates["coupon_lines"][0]["amount"].toInteger(), 2000000);
    EXPECT_EQ(steps->selectedShippingId(), "free_shipping:4") << "the one rate, chosen again";

    toasts.clear();
    retype(steps->txt_copun(), "yalda");
    settle(steps);
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("کوپن شما معتبر نیست") +
                                              "\nمهلت استفاده از این کوپن تمام شده است"});
    EXPECT_FALSE(steps->okCoupon().has_value());
    EXPECT_EQ(summary(steps).size(), 2) << "the discount line is gone";
    EXPECT_FALSE(bodies("GET_shipping_methods").back().contains("coupon_lines"));

    retype(steps->txt_copun(), "");
    settle(steps);
    EXPECT_EQ(bodies("velmora_coupon").size(), 3u) << "an empty field is tried too";
    EXPECT_EQ(bodies("velmora_coupon").back()["coupon_code"].toString(), "");
}

TEST_F(VCSubmitOrders2Test, ACouponAcceptedWithoutAUsableDiscountIsRefused)
{
    VCSubmitOrders2 *steps = openSteps("31");
    const char *replies[] = {
        R"({"success":true})",
        R"({"success":"1","data":{"code":"nowruz","amount":0,"id":7}})",
        R"({"success":true,"data":{"code":"nowruz","amount":"-5000","id":7}})",
        R"({"success":true,"data":{"code":"","amount":2000000,"id":7}})",
        R"({"success":true,"data":[2000000]})",
    };
    for (const char *reply : replies) {
        shop().server().setFault("velmora_coupon", answering(reply));
        platform::ToastRecorder toasts;
        retype(steps->txt_copun(), "nowruz");
        settle(steps);
        EXPECT_EQ(toastTexts(toasts),
                  QStringList{QStringLiteral("کوپن اعمال نشد؛ فروشگاه مبلغ تخفیف را اعلام نکرد")})
            << reply;
        EXPECT_FALSE(steps->okCoupon().has_value()) << reply;
        EXPECT_EQ(steps->discount(), 0) << reply;
        EXPECT_FALSE(bodies("GET_shipping_methods").back().contains("coupon_lines")) << reply;
    }
}

TEST_F(VCSubmitOrders2Test, ACouponReplyOfAnotherShapeSaysTheReplyWasUnreadable)
{
    VCSubmitOrders2 *steps = openSteps("31");
    retype(steps->txt_copun(), "nowruz");
    settle(steps);
    ASSERT_TRUE(steps->okCoupon().has_value());
    const char *replies[] = {
        R"({"ok":true})",
        R"({"success":null,"msg":"?"})",
        R"([{"success":false}])",
        "<html><body>Coupon</body></html>",
    };
    for (const char *reply : replies) {
        shop().server().setFault("velmora_coupon", answering(reply));
        platform::ToastRecorder toasts;
        platform::SnackbarRecorder snackbars;
        retype(steps->txt_copun(), "yalda");
        settle(steps);
        EXPECT_TRUE(toasts.entries().empty()) << reply;
        ASSERT_EQ(snackbars.entries().size(), 1u) << reply;
        EXPECT_EQ(snackbars.entries()[0].text, "پاسخ فروشگاه خوانا نبود") << reply;
        EXPECT_TRUE(steps->okCoupon().has_value()) << "nothing is known of the new code";
        EXPECT_EQ(steps->discount(), 2000000) << reply;
    }
}

TEST_F(VCSubmitOrders2Test, ACouponTriedWhileTheRatesLoadTakesOnlyItsOwnReply)
{
    logIn(41);
    shop().server().setFault("GET_shipping_methods", delayed(700));
    VCSubmitOrders2 *steps = openSteps(8, false);
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_shipping_methods") == 1; }));

    platform::LogRecorder log;
    steps->txt_copun()->setText("welcome");
    tap(testsupport::child<QPushButton>(steps, "btn_copun"));
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_shipping_methods") == 2; }));
    settle(steps);
    ASSERT_TRUE(steps->okCoupon().has_value()) << "the coupon's reply went to the coupon";
    EXPECT_EQ(steps->okCoupon()->value("amount").toInteger(), 100000);
    EXPECT_EQ(steps->discount(), 100000) << "from the newest rates, which know the coupon";
    EXPECT_TRUE(logged(log, "dropped: a newer request replaced it"));
    EXPECT_EQ(rowTexts(steps->tbl_ersal()).size(), 2);
    const QJsonObject coupon = bodies("velmora_coupon").back();
    EXPECT_EQ(coupon["user_login"].toString(), "maryam@example.com");
    EXPECT_EQ(coupon["user_password"].toString(), "p@ss+w&rd");
}

TEST_F(VCSubmitOrders2Test, TheShippingLineIsAlwaysTheCurrentChoice)
{
    VCSubmitOrders2 *steps = openSteps("4");
    choose(steps->tbl_ersal(), 0);
    choose(steps->tbl_pardakht(), 1);
    steps->txt_copun()->setText("nowruz");
    tap(testsupport::child<QPushButton>(steps, "btn_copun"));
    settle(steps);
    EXPECT_EQ(bodies("GET_shipping_methods").back()["shipping_lines"][0]["method_id"].toString(),
              "flat_rate:5")
        << "the choice of that moment";
    EXPECT_EQ(steps->selectedShippingId(), "") << "new rates, chosen again";
    choose(steps->tbl_ersal(), 1);
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("POST_order") == 1; }));
    const QJsonObject order = bodies("POST_order").back();
    ASSERT_EQ(order["shipping_lines"].toArray().size(), 1);
    EXPECT_EQ(order["shipping_lines"][0]["method_id"].toString(), "flat_rate:6");
    EXPECT_EQ(order["shipping_lines"][0]["total"].toString(), "90000");
    EXPECT_EQ(order["payment_method"].toString(), "bacs");
    EXPECT_EQ(order["set_paid"].toString(), "false");
    EXPECT_EQ(order["coupon_lines"][0]["code"].toString(), "nowruz");
}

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

TEST_F(VCSubmitOrders2Test, UnreadablePaymentMethodsFailInTheirSectionUntilARetryBringsThem)
{
    // A page, garbage, a cut-off text, nothing, and the wrong shapes, each answered in turn.
    const char *replies[] = {
        "<!DOCTYPE html><html><body>Service Unavailable</body></html>",
        "\x01\x02garbage",
        R"({"payment_methods":[{"id":"cod","ti)",
        "",
        R"({"payment_methods":"cod"})",
        R"({"methods":[]})",
        R"([{"id":"cod"}])",
    };
    shop().server().setFault("GET_pay_methods", answering(replies[0]));
    VCSubmitOrders2 *steps = openSteps("19");
    LoadStateView *state = loadState(steps, "paymentState");
    for (const char *reply : replies) {
        shop().server().setFault("GET_pay_methods", answering(reply));
        if (state->state() == LoadStateView::State::Failed) {
            platform::SnackbarRecorder snackbars;
            tapRetry(state);
            settle(steps);
            EXPECT_FALSE(snackbars.entries().empty()) << reply;
        }
        ASSERT_EQ(state->state(), LoadStateView::State::Failed) << reply;
        EXPECT_TRUE(state->isVisible()) << reply;
        EXPECT_TRUE(steps->lbl_payment()->isVisible()) << "the section says what happened";
        EXPECT_EQ(stateText(state), "پاسخ فروشگاه خوانا نبود") << reply;
        EXPECT_FALSE(steps->tbl_pardakht()->isVisible()) << reply;
    }
    // The failure notice leaves the submit button free.
    auto *snackbar = window->findChild<QWidget *>("snackbar");
    ASSERT_NE(snackbar, nullptr);
    const QRect button(steps->btn_submit()->mapTo(window.get(), QPoint(0, 0)),
                       steps->btn_submit()->size());
    EXPECT_FALSE(
        QRect(snackbar->mapTo(window.get(), QPoint(0, 0)), snackbar->size()).intersects(button));

    shop().server().clearFaults();
    tapRetry(state);
    settle(steps);
    EXPECT_FALSE(state->isVisible());
    EXPECT_EQ(steps->selectedPaymentId(), "cod") << "the one method, chosen";
    EXPECT_EQ(steps->selectedShippingId(), "flat_rate:3");
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
    EXPECT_NE(qobject_cast<VCOrderDetail *>(top()), nullptr);
    EXPECT_EQ(bodies("POST_order").back()["payment_method"].toString(), "cod");
}

TEST_F(VCSubmitOrders2Test, WhatFailedToArriveIsAskedForAgainBeforeTheSubmit)
{
    shop().server().setFault("GET_pay_methods", dropped());
    VCSubmitOrders2 *steps = openSteps(8);
    EXPECT_EQ(loadState(steps, "paymentState")->state(), LoadStateView::State::Failed);
    EXPECT_FALSE(steps->tbl_pardakht()->isVisible());
    shop().server().clearFaults();
    platform::ToastRecorder toasts;
    tap(steps->btn_submit());
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("اطلاعات سفارش کامل دریافت نشد؛ دوباره تلاش "
                                         "می‌کنیم")});
    settle(steps);
    EXPECT_EQ(rowTexts(steps->tbl_pardakht()).size(), 4);
    EXPECT_EQ(rowTexts(steps->tbl_ersal()).size(), 2);
    EXPECT_EQ(shop().requestCount("POST_order"), 0);
}

// ---- The wallet panel ----

namespace {

class VCSubmitOrders2WalletTest : public wallettest::WalletTest
{
protected:
    // The submission steps for 116 (780,000) shipped to Yazd (no tax, one free rate), with
    // the wallet balance shown.
    VCSubmitOrders2 *openSteps()
    {
        fillBasket({{116, 0, 1}});
        nav->setViewControllers({new platform::ViewController});
        const QJsonObject address = OrderRequest::address(
            {"مریم", "رضایی", "خیابان آزادی", "یزد", "31", "09121234567", "", ""});
        const QJsonObject request = OrderRequest::build(address, "");
        auto *steps = open<VCSubmitOrders2>("VCSubmitOrders2", [&](VCSubmitOrders2 *screen) {
            screen->setProperty("dic_order", request);
        });
        EXPECT_TRUE(
            waitUntil([&] { return !steps->isBusy() && steps->viewWallet()->isVisible(); }));
        testsupport::pump(20);
        return steps;
    }
    static void chooseRow(platform::TableView *table, int row) { tap(table->cellForRow(row)); }
};

} // namespace

TEST_F(VCSubmitOrders2WalletTest, PartOrAllOfTheOrderIsPaidFromTheWallet)
{
    // A balance below, equal to and above the total.
    const struct
    {
        qint64 balance;
        const char *balanceText;
        const char *fromWallet;
        const char *left;
        const char *status;
        const char *title;
    } cases[] = {
        {500000, "موجودی : 500,000 تومان", "از کیف پول: 500,000 تومان",
         "قابل پرداخت: 280,000 تومان", "pending", "ثبت سفارش و پرداخت"},
        {780000, "موجودی : 780,000 تومان", "از کیف پول: 780,000 تومان", "قابل پرداخت: 0 تومان",
         "processing", "ثبت سفارش"},
        {1000000, "موجودی : 1,000,000 تومان", "از کیف پول: 780,000 تومان", "قابل پرداخت: 0 تومان",
         "processing", "ثبت سفارش"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const qint64 id = registerAndLogIn(QStringLiteral("c%1@example.com").arg(++n));
        topUpAtShop(c.balance);
        VCSubmitOrders2 *steps = openSteps();
        EXPECT_EQ(testsupport::plain(steps->lblWalletBalance()->text()),
                  QString::fromUtf8(c.balanceText));
        ASSERT_TRUE(testsupport::child<QCheckBox>(steps, "chkWalletPay")->isVisible());
        chooseRow(steps->tbl_pardakht(), 0); // online
        EXPECT_EQ(steps->btn_submit()->text(), QStringLiteral("ثبت سفارش و پرداخت"));

        tap(testsupport::child<QCheckBox>(steps, "chkWalletPay"));
        ASSERT_TRUE(testsupport::child<QCheckBox>(steps, "chkWalletPay")->isChecked());
        const QStringList lines = summary(steps);
        EXPECT_EQ(lines.mid(lines.size() - 2),
                  (QStringList{QString::fromUtf8(c.fromWallet), QString::fromUtf8(c.left)}));
        EXPECT_EQ(steps->btn_submit()->text(), QString::fromUtf8(c.title));

        tap(steps->btn_submit());
        ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
        EXPECT_TRUE(bodies("POST_order").back()["pay_from_wallet"].toBool());
        const QJsonObject order =
            shopOrder(SavedOrders().entriesOf(id).last()["order_key"].toString());
        EXPECT_EQ(order["status"].toString(), c.status);
        EXPECT_EQ(order["wallet_paid"].toInteger(), std::min<qint64>(c.balance, 780000));
        EXPECT_EQ(shopBalance(id),
                  "\"" + std::to_string(std::max<qint64>(0, c.balance - 780000)) + ".00\"");
    }
}

TEST_F(VCSubmitOrders2WalletTest, TheWalletIsLeftAloneUnlessTheCustomerAsks)
{
    const qint64 id = registerAndLogIn();
    topUpAtShop(300000);
    VCSubmitOrders2 *steps = openSteps();
    EXPECT_EQ(summary(steps).size(), 2) << "no wallet lines";
    chooseRow(steps->tbl_pardakht(), 1);
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
    EXPECT_FALSE(bodies("POST_order").back().contains("pay_from_wallet"));
    EXPECT_EQ(shopBalance(id), "\"300000.00\"");
}

TEST_F(VCSubmitOrders2WalletTest, AnEmptyWalletOffersTheTopUpOnlyAndAGuestSeesNoPanel)
{
    registerAndLogIn();
    VCSubmitOrders2 *steps = openSteps();
    EXPECT_EQ(testsupport::plain(steps->lblWalletBalance()->text()), "موجودی : 0 تومان");
    EXPECT_FALSE(testsupport::child<QCheckBox>(steps, "chkWalletPay")->isVisible());
    tap(testsupport::child<QPushButton>(steps, "btnWalletCharge"));
    EXPECT_TRUE(waitUntil([&] {
        return top() && top()->metaObject()->className() == QByteArray("VCWalletCharge");
    }));

    UserSetting().logout();
    shop().server().clearRequests();
    fillBasket({{116, 0, 1}});
    nav->setViewControllers({new platform::ViewController});
    auto *guest = open<VCSubmitOrders2>("VCSubmitOrders2", [&](VCSubmitOrders2 *screen) {
        screen->setProperty(
            "dic_order", OrderRequest::build(OrderRequest::address({"سارا", "احمدی", "خیابان",
                                                                    "یزد", "31", "0912", "", ""}),
                                             ""));
    });
    ASSERT_TRUE(waitUntil([&] { return !guest->isBusy(); }));
    testsupport::pump(50);
    EXPECT_FALSE(guest->viewWallet()->isVisible());
    EXPECT_TRUE(shop().server().requestsTo("/wp-json/wp/v2/current_balance").empty());
}

TEST_F(VCSubmitOrders2WalletTest,
       ThePayFromWalletChoiceReadsFromTheRightAndScrollsClearOfTheButton)
{
    registerAndLogIn();
    topUpAtShop(500000);
    VCSubmitOrders2 *steps = openSteps();
    chooseRow(steps->tbl_pardakht(), 0);
    QCheckBox *choice = testsupport::child<QCheckBox>(steps, "chkWalletPay");
    ASSERT_TRUE(choice->isVisible());

    // The box stands right of its text.
    QStyleOptionButton option;
    option.initFrom(choice);
    option.text = choice->text();
    const QRect box =
        choice->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, choice);
    const QRect text =
        choice->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, choice);
    EXPECT_GT(box.center().x(), text.center().x());

    // Turned to the end, the page shows the whole choice above the submit button.
    auto *page = steps->findChild<platform::LinearLayout *>("page");
    for (int turn = 0; turn < 10; ++turn)
        realinput::wheel(page, page->rect().center(), QPoint(0, -120));
    testsupport::pump(50);
    const QRect shown(choice->mapTo(steps, QPoint(0, 0)), choice->size());
    EXPECT_LE(shown.bottom(), steps->btn_submit()->mapTo(steps, QPoint(0, 0)).y());
    realinput::click(choice, choice->rect().center());
    EXPECT_TRUE(choice->isChecked());
}
