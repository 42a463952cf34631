/*
 * Drives the order-submission screen through the shared fixture and checks what it shows and what
 * it sends: the payment-method and shipping-rate tables, the price summary lines, coupon attempts
 * with their toasts or snackbars, and each section's load-state view. Each test opens the steps
 * with openSteps. It acts through tap, choose, type and retype, and waits with settle or
 * waitUntil. It then reads the widgets and the request bodies the demo shop recorded under names
 * such as GET_shipping_methods, velmora_coupon and POST_order. Faults set on the shop server
 * (answering, delayed, dropped) produce bad or slow replies, and they stay in place until
 * clearFaults or until another fault replaces them.
 */
#include "SubmitStepsFixture.h"

// The submission steps' choices: the payment methods and shipping rates, the coupon, the price
// summary, and the sections' load states.

#include <checkout/VCOrderDetail.h>

#include <platform/FitLabel.h>
#include <platform/FloatingTextField.h>
#include <platform/Snackbar.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <algorithm>

using submitstepstest::summary;
using submitstepstest::VCSubmitOrders2Test;
using testsupport::waitUntil;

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
    // Before any rate is chosen there is no shipping line. The total is items plus tax: 28,680,000
    // + 2,581,200 = 31,261,200, the tax being 9% of the item price.
    EXPECT_EQ(summary(steps), (QStringList{"قیمت کل: 28,680,000 تومان", "مالیات: 2,581,200 تومان",
                                           "مجموع: 31,261,200 تومان"}));

    platform::ToastRecorder toasts;
    // The first tap, with nothing chosen, gives only the shipping toast. After a rate is chosen,
    // the second tap gives only the payment toast. So the shipping check comes first, and each tap
    // reports one missing choice.
    tap(steps->btn_submit());
    choose(steps->tbl_ersal(), 0);
    tap(steps->btn_submit());
    EXPECT_EQ(toastTexts(toasts),
              (QStringList{QStringLiteral("لطفا یکی از روش های ارسال را انتخاب کنید"),
                           QStringLiteral("لطفا یکی از روش های پرداخت را انتخاب کنید")}));
    // Choosing the 45,000 rate adds a shipping line before the total, so the total becomes
    // 31,261,200 + 45,000 = 31,306,200.
    EXPECT_EQ(summary(steps).at(2), "حمل و نقل: 45,000 تومان");
    EXPECT_EQ(summary(steps).at(3), "مجموع: 31,306,200 تومان");
    // The captions start at one right edge, and so do the amounts.
    for (const char *column : {"lbl_result_caption", "lbl_result_amount"}) {
        // Collects the second value of inkSpan for every label of one column. A single distinct
        // value means every row of that column shares the same edge.
        QSet<int> starts;
        for (QLabel *label : steps->lbl_result()->findChildren<QLabel *>(column))
            starts.insert(inkSpan(label, steps).second);
        EXPECT_EQ(starts.size(), 1) << column;
    }

    // Choosing row 3, the last method, shows its info text, checks its cell and gives the button
    // the plain submit title. Row 0 gets the longer submit-and-pay title.
    choose(steps->tbl_pardakht(), 3);
    EXPECT_EQ(steps->btn_submit()->text(), QStringLiteral("ثبت سفارش"));
    EXPECT_EQ(steps->lbl_payment_info()->text(),
              "مبلغ را هنگام تحویل سفارش با کارتخوان پیک بپردازید.");
    EXPECT_TRUE(
        static_cast<CellPeymentMethods *>(steps->tbl_pardakht()->cellForRow(3))->isChecked());
    // Choosing another row clears the check on row 3.
    choose(steps->tbl_pardakht(), 0);
    EXPECT_EQ(steps->btn_submit()->text(), QStringLiteral("ثبت سفارش و پرداخت"));
    EXPECT_FALSE(
        static_cast<CellPeymentMethods *>(steps->tbl_pardakht()->cellForRow(3))->isChecked());
    // None of the taps above reached the order endpoint, because each stopped at a missing choice.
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
    // The positions must not fall from the first group to the last, and the last must lie further
    // right than the first. So the number reads left to right inside the right-to-left sentence.
    EXPECT_TRUE(std::is_sorted(groups.cbegin(), groups.cend()) && groups.first() < groups.last())
        << "the groups stand left to right, first group first";
}

TEST_F(VCSubmitOrders2Test, OneMethodAndOneRateAreChosenWithoutATap)
{
    // With one method and one rate on offer, both are picked without a tap. Because the method is
    // cod, the button keeps the plain title. There is no tax line here: 28,680,000 + 50,000 =
    // 28,730,000.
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
    // When no rates come back, the shipping table and its label are hidden while the payment table
    // stays shown.
    VCSubmitOrders2 *steps = openSteps("16");
    EXPECT_FALSE(steps->tbl_ersal()->isVisible());
    EXPECT_FALSE(steps->lbl_shipping()->isVisible());
    EXPECT_TRUE(steps->tbl_pardakht()->isVisible());
    choose(steps->tbl_pardakht(), 1);
    tap(steps->btn_submit());
    // The top controller changing away from the steps shows that the submit went through after
    // only a payment was chosen. The posted body then has no shipping_lines key at all.
    ASSERT_TRUE(waitUntil([&] { return top() != steps; }));
    EXPECT_FALSE(bodies("POST_order").back().contains("shipping_lines"));
}

TEST_F(VCSubmitOrders2Test, CouponsAreTriedAndTheSummaryFollowsTheShop)
{
    VCSubmitOrders2 *steps = openSteps("31"); // no tax, free shipping
    // With no tax and a free rate, the summary holds only the price and a total equal to it.
    EXPECT_EQ(summary(steps),
              (QStringList{"قیمت کل: 28,680,000 تومان", "مجموع: 28,680,000 تومان"}));

    platform::ToastRecorder toasts;
    tap(steps->txt_copun());
    // Typing and pressing Enter tries the code. settle then waits for the coupon reply and for the
    // rates that are fetched again with the coupon.
    type(steps->txt_copun(), "nowruz"); // Enter tries it
    settle(steps);
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("کوپن شما اعمال شد")});
    // The discount is the accepted coupon's amount. A discount line sits between price and total:
    // 28,680,000 − 2,000,000 = 26,680,000.
    EXPECT_EQ(steps->discount(), 2000000);
    EXPECT_EQ(summary(steps).at(1), "تخفیف: 2,000,000 تومان");
    EXPECT_EQ(summary(steps).at(2), "مجموع: 26,680,000 تومان");
    const QJsonObject coupon = bodies("velmora_coupon").back();
    EXPECT_EQ(coupon["coupon_code"].toString(), "nowruz");
    // Without a login, the coupon request still carries user_login and user_password, both empty.
    EXPECT_EQ(coupon["user_login"].toString(), "") << "nobody is logged in";
    EXPECT_EQ(coupon["user_password"].toString(), "");
    // The refetched rates carry the coupon as coupon_lines holding its code and amount, with no
    // coupon_code field. The single rate is picked again after the new list arrives.
    const QJsonObject rates = bodies("GET_shipping_methods").back();
    EXPECT_FALSE(rates.contains("coupon_code"));
    EXPECT_EQ(rates["coupon_lines"][0]["code"].toString(), "nowruz");
    EXPECT_EQ(rates["coupon_lines"][0]["amount"].toInteger(), 2000000);
    EXPECT_EQ(steps->selectedShippingId(), "free_shipping:4") << "the one rate, chosen again";

    toasts.clear();
    // A refused code gives the refusal toast with the shop's message on a second line. It clears
    // okCoupon, removes the discount line and drops coupon_lines from the next rates request.
    retype(steps->txt_copun(), "yalda");
    settle(steps);
    EXPECT_EQ(toastTexts(toasts), QStringList{QStringLiteral("کوپن شما معتبر نیست") +
                                              "\nمهلت استفاده از این کوپن تمام شده است"});
    EXPECT_FALSE(steps->okCoupon().has_value());
    EXPECT_EQ(summary(steps).size(), 2) << "the discount line is gone";
    EXPECT_FALSE(bodies("GET_shipping_methods").back().contains("coupon_lines"));

    // Clearing the field and trying again still sends a request, the third after nowruz and yalda,
    // this time with an empty code.
    retype(steps->txt_copun(), "");
    settle(steps);
    EXPECT_EQ(bodies("velmora_coupon").size(), 3u) << "an empty field is tried too";
    EXPECT_EQ(bodies("velmora_coupon").back()["coupon_code"].toString(), "");
}

TEST_F(VCSubmitOrders2Test, ACouponAcceptedWithoutAUsableDiscountIsRefused)
{
    VCSubmitOrders2 *steps = openSteps("31");
    // Each reply passes some form of success flag but gives no usable discount: no data, a zero
    // amount, a negative amount as text, an empty code, or data that is an array.
    const char *replies[] = {
        R"({"success":true})",
        R"({"success":"1","data":{"code":"nowruz","amount":0,"id":7}})",
        R"({"success":true,"data":{"code":"nowruz","amount":"-5000","id":7}})",
        R"({"success":true,"data":{"code":"","amount":2000000,"id":7}})",
        R"({"success":true,"data":[2000000]})",
    };
    // The fault is replaced on every turn. Each reply leads to the same refusal toast, no accepted
    // coupon, a zero discount, and no coupon_lines in the rates request.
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
    // A good coupon is accepted first, so the loop can show that an unreadable reply leaves it in
    // place.
    VCSubmitOrders2 *steps = openSteps("31");
    retype(steps->txt_copun(), "nowruz");
    settle(steps);
    ASSERT_TRUE(steps->okCoupon().has_value());
    // Replies with no success key, a null success, a top-level array, or HTML cannot be read as a
    // coupon answer at all.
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
        // Such a reply gives one snackbar and no toast, and the earlier coupon with its 2,000,000
        // discount remains.
        EXPECT_TRUE(toasts.entries().empty()) << reply;
        ASSERT_EQ(snackbars.entries().size(), 1u) << reply;
        EXPECT_EQ(snackbars.entries()[0].text, "پاسخ فروشگاه خوانا نبود") << reply;
        EXPECT_TRUE(steps->okCoupon().has_value()) << "nothing is known of the new code";
        EXPECT_EQ(steps->discount(), 2000000) << reply;
    }
}

TEST_F(VCSubmitOrders2Test, ACouponTriedWhileTheRatesLoadTakesOnlyItsOwnReply)
{
    // Logging in makes the coupon request carry credentials. The delay keeps the first rates
    // request outstanding while the coupon is tried.
    logIn(41);
    shop().server().setFault("GET_shipping_methods", delayed(700));
    VCSubmitOrders2 *steps = openSteps(8, false);
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_shipping_methods") == 1; }));

    platform::LogRecorder log;
    // Applying the coupon starts a second rates request. The first one, still pending, is dropped
    // with the logged reason rather than overwriting the newer rates.
    steps->txt_copun()->setText("welcome");
    tap(testsupport::child<QPushButton>(steps, "btn_copun"));
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_shipping_methods") == 2; }));
    settle(steps);
    // The coupon's own reply sets okCoupon with amount 100,000. The discount follows the second
    // rates reply, which was sent with the coupon.
    ASSERT_TRUE(steps->okCoupon().has_value()) << "the coupon's reply went to the coupon";
    EXPECT_EQ(steps->okCoupon()->value("amount").toInteger(), 100000);
    EXPECT_EQ(steps->discount(), 100000) << "from the newest rates, which know the coupon";
    EXPECT_TRUE(logged(log, "dropped: a newer request replaced it"));
    EXPECT_EQ(rowTexts(steps->tbl_ersal()).size(), 2);
    const QJsonObject coupon = bodies("velmora_coupon").back();
    // The logged-in customer's login and password go into the coupon request as stored, special
    // characters included.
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
    // The rates request made for the coupon carries the rate chosen at that moment. The rates that
    // come back replace the table and clear the choice.
    EXPECT_EQ(bodies("GET_shipping_methods").back()["shipping_lines"][0]["method_id"].toString(),
              "flat_rate:5")
        << "the choice of that moment";
    EXPECT_EQ(steps->selectedShippingId(), "") << "new rates, chosen again";
    choose(steps->tbl_ersal(), 1);
    tap(steps->btn_submit());
    ASSERT_TRUE(waitUntil([&] { return shop().requestCount("POST_order") == 1; }));
    // The order sends only the rate chosen after the refetch: flat_rate:6 with its total as the
    // text "90000", together with bacs, set_paid as the text "false", and the coupon.
    const QJsonObject order = bodies("POST_order").back();
    ASSERT_EQ(order["shipping_lines"].toArray().size(), 1);
    EXPECT_EQ(order["shipping_lines"][0]["method_id"].toString(), "flat_rate:6");
    EXPECT_EQ(order["shipping_lines"][0]["total"].toString(), "90000");
    EXPECT_EQ(order["payment_method"].toString(), "bacs");
    EXPECT_EQ(order["set_paid"].toString(), "false");
    EXPECT_EQ(order["coupon_lines"][0]["code"].toString(), "nowruz");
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
    // The first reply is set before opening, so the payment section fails from the start. Each
    // reply is then served in turn.
    shop().server().setFault("GET_pay_methods", answering(replies[0]));
    VCSubmitOrders2 *steps = openSteps("19");
    LoadStateView *state = loadState(steps, "paymentState");
    for (const char *reply : replies) {
        shop().server().setFault("GET_pay_methods", answering(reply));
        // A retry is tapped only while the section is failed. Every reply here fails, so each turn
        // retries and expects a snackbar for the new failure.
        if (state->state() == LoadStateView::State::Failed) {
            platform::SnackbarRecorder snackbars;
            tapRetry(state);
            settle(steps);
            EXPECT_FALSE(snackbars.entries().empty()) << reply;
        }
        // After each reply the section stays failed with its message, its label stays visible, and
        // the methods table stays hidden.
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

    // With the faults cleared, one retry loads the methods. The single method and single rate are
    // picked without a tap, and the submit reaches the order detail screen.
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
    // Dropping the payment request makes that section start in its failed state.
    shop().server().setFault("GET_pay_methods", dropped());
    VCSubmitOrders2 *steps = openSteps(8);
    EXPECT_EQ(loadState(steps, "paymentState")->state(), LoadStateView::State::Failed);
    EXPECT_FALSE(steps->tbl_pardakht()->isVisible());
    shop().server().clearFaults();
    platform::ToastRecorder toasts;
    // A submit while a section is unloaded shows a notice and fetches again instead of posting.
    // After settle both tables are filled, with 4 methods and 2 rates, and no order was sent.
    tap(steps->btn_submit());
    EXPECT_EQ(toastTexts(toasts),
              QStringList{QStringLiteral("اطلاعات سفارش کامل دریافت نشد؛ دوباره تلاش "
                                         "می‌کنیم")});
    settle(steps);
    EXPECT_EQ(rowTexts(steps->tbl_pardakht()).size(), 4);
    EXPECT_EQ(rowTexts(steps->tbl_ersal()).size(), 2);
    EXPECT_EQ(shop().requestCount("POST_order"), 0);
}

TEST_F(VCSubmitOrders2Test, TabFromTheCouponFieldFindsNoHiddenStop)
{
    VCSubmitOrders2 *steps = openSteps("31");
    tap(steps->txt_copun());
    ASSERT_EQ(QApplication::focusWidget(), steps->txt_copun());
    // Tab, then Shift+Tab, each sent to whatever widget has focus at that moment. Neither may move
    // focus onto a scroll area.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QTest::keyClick(QApplication::focusWidget(), key,
                        key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        testsupport::pump(5);
        QWidget *focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(qobject_cast<QAbstractScrollArea *>(focused), nullptr)
            << "the focus went to " << focused->metaObject()->className();
    }
}
