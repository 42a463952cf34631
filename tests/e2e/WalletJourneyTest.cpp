// A customer logs in, tops the wallet up, pays the top-up on the shop's payment page and, back
// in the app, sees the new balance; then pays part of an order from the wallet at checkout.
// The shop keeps the wallet and the order as they were worked out there.
#include "PayingCustomerFixture.h"
#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <account/VCWallet.h>
#include <account/VCWalletCharge.h>
#include <checkout/SavedOrders.h>
#include <checkout/VCBasket.h>
#include <checkout/VCOrderDetail.h>
#include <checkout/VCSubmitOrders2.h>
#include <core/ModulesManager.h>
#include <views/LoadStateView.h>

#include <platform/Application.h>
#include <platform/SystemOpener.h>

#include <QCheckBox>
#include <QUrlQuery>
#include <QWindow>

using testsupport::waitUntil;

namespace {

using WalletJourney = journeytest::PayingCustomerJourney;

} // namespace

TEST_F(WalletJourney, TopUpPayComeBackAndPayPartOfAnOrderFromTheWallet)
{
    // Gives the id of a customer who is logged in with these credentials; a positive id means the
    // shop created the customer.
    const qint64 id = walletCustomer("maryam@shop.example", "se+cret&1");
    ASSERT_GT(id, 0);

    // The wallet: empty; top it up with 500,000.
    journeytest::tapMenuRow(journeytest::openSideMenu(page()), QStringLiteral("کیف پول"));
    VCWallet *wallet = shown<VCWallet>();
    ASSERT_NE(wallet, nullptr);
    auto *transactions = wallet->findChild<LoadStateView *>("transLoadState");
    // Waits for the transactions view to leave Loading; a new wallet must then show the Empty
    // state.
    ASSERT_TRUE(waitUntil([&] { return transactions->state() != LoadStateView::State::Loading; }));
    EXPECT_EQ(transactions->state(), LoadStateView::State::Empty);
    EXPECT_TRUE(waitUntil(
        [&] { return testsupport::plain(wallet->lbl_mojodi()->text()) == "موجودی : 0 تومان"; }));
    tap(wallet->btn_sharj());
    VCWalletCharge *charge = shown<VCWalletCharge>();
    ASSERT_NE(charge, nullptr);
    // Waits until a payment method is selected, so the amount is typed into a ready form.
    ASSERT_TRUE(waitUntil([&] { return !charge->selectedMethodId().isEmpty(); }));
    type(charge->txtAmount(), "500000");
    // Records the addresses the app opens outside itself; the last entry is the shop's top-up
    // payment page.
    platform::OpenedAddressRecorder browser;
    tap(testsupport::child<QPushButton>(charge, "btnPay"));
    ASSERT_TRUE(waitUntil([&] { return !browser.entries().empty(); }));
    const QUrl topUpPage = browser.entries().back().url;
    // After handing the payment to the browser, the app stays on the wallet screen.
    ASSERT_EQ(shown<VCWallet>(), wallet) << "back on the wallet";

    // Pays the recorded page and returns to the app; the balance label must then show the new
    // 500,000.
    payInBrowserAndComeBack(topUpPage);
    const bool updated = waitUntil([&] {
        return testsupport::plain(wallet->lbl_mojodi()->text()) == "موجودی : 500,000 تومان";
    });
    platform::Application::stop();
    ASSERT_TRUE(updated) << testsupport::plain(wallet->lbl_mojodi()->text()).toStdString();
    // The paid top-up appears as the wallet's single transaction.
    EXPECT_TRUE(waitUntil([&] { return wallet->tbl_trans()->numberOfRows() == 1; }));

    // An order of 780,000 to Tehran by courier: 500,000 from the wallet, the rest online.
    navigation()->popToRootViewController();
    // Fills the basket with product 116 directly rather than through the page.
    AppSetting().ChangeBasketForce(1, 116, 0);
    journeytest::tapBarButton(navigation(), page()->btn_basket());
    auto *basket = shown<VCBasket>();
    ASSERT_NE(basket, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !basket->isLoading(); }));
    VCSubmitOrders2 *steps = openOrderSteps(basket);
    ASSERT_NE(steps, nullptr);
    // The wallet checkbox appears only once the checkout steps are idle and know the wallet
    // balance.
    ASSERT_TRUE(waitUntil([&] {
        return !steps->isBusy() &&
               testsupport::childIfAny<QCheckBox>(steps, "chkWalletPay")->isVisible();
    }));
    EXPECT_EQ(testsupport::plain(steps->lblWalletBalance()->text()), "موجودی : 500,000 تومان");
    tap(steps->tbl_ersal()->cellForRow(0));
    tap(steps->tbl_pardakht()->cellForRow(0));
    tap(testsupport::child<QCheckBox>(steps, "chkWalletPay"));
    tap(steps->btn_submit());
    auto *detail = shown<VCOrderDetail>();
    ASSERT_NE(detail, nullptr);

    // The last order saved for this customer gives the key used to read the order back from the
    // shop.
    const QString code = SavedOrders().entriesOf(id).last()["order_key"].toString();
    const QJsonObject kept = shopOrder(code);
    const qint64 total = kept["total"].toInteger();
    // 780,000 plus 9% tax (70,200) plus 45,000 courier gives 895,200.
    EXPECT_EQ(total, 780000 + 70200 + 45000) << "9% tax and the courier";
    EXPECT_EQ(kept["wallet_paid"].toInteger(), 500000);
    // The wallet covers 500,000 of the 895,200, so 395,200 is still owed online and the order
    // stays pending.
    EXPECT_EQ(kept["status"].toString(), "pending") << "the rest is paid online";
    EXPECT_EQ(kept["customer_id"].toInteger(), id);

    // Reads the balance with Basic authentication made from the customer's email and password; all
    // 500,000 went to the order, so the reply is the JSON string "0.00".
    auto balance = shopClient().Get(
        "/wp-json/wp/v2/current_balance/" + std::to_string(id),
        {{"Authorization",
          "Basic " + QByteArray("maryam@shop.example:se+cret&1").toBase64().toStdString()}});
    ASSERT_TRUE(balance);
    EXPECT_EQ(balance->body, "\"0.00\"");
}
