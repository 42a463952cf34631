/*
 * Tests the wallet panel of the submission screen for a logged-in customer whose balance is set at
 * the demo shop. The fixture's openSteps fills the basket with one item of 780,000, builds the
 * order request and waits until the screen is idle with the wallet view shown. Tests then tick
 * chkWalletPay, read the summary lines and the button title, and submit. They check the posted
 * body, the order the shop stored and the balance that remains.
 */
#include "SubmitStepsFixture.h"
#include "account/WalletFixture.h"

// The wallet panel of the submission steps.

#include <checkout/SavedOrders.h>

#include <platform/LinearLayout.h>

#include <QCheckBox>
#include <QPushButton>
#include <QStyleOptionButton>

#include <algorithm>

using submitstepstest::summary;
using testsupport::waitUntil;

namespace {

// Extends WalletTest with opening the submission screen and with tapping a table row by its cell.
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
        // dic_order is set on the screen through the callback that open runs, before the screen
        // starts loading.
        auto *steps = open<VCSubmitOrders2>("VCSubmitOrders2", [&](VCSubmitOrders2 *screen) {
            screen->setProperty("dic_order", request);
        });
        // Waits until the screen is idle and the wallet view is shown, then pumps events a little
        // longer so the layout settles.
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
        // With a balance of 500,000 against the 780,000 total, 500,000 comes from the wallet and
        // 280,000 remains. The order stays pending and the button keeps the pay title. At 780,000
        // or 1,000,000 the wallet covers all 780,000, nothing remains, and the order goes to
        // processing.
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
        // Each case registers a new customer (c1, c2, c3), so every balance starts fresh.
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
        // The shop records min(balance, 780,000) as wallet_paid. It leaves max(0, balance −
        // 780,000) as quoted text with two decimals: 1,000,000 leaves "220000.00" and the other
        // two leave "0.00".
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
    // Without ticking the box, the posted order has no pay_from_wallet key and the 300,000 balance
    // is untouched.
    EXPECT_FALSE(bodies("POST_order").back().contains("pay_from_wallet"));
    EXPECT_EQ(shopBalance(id), "\"300000.00\"");
}

TEST_F(VCSubmitOrders2WalletTest, AnEmptyWalletOffersTheTopUpOnlyAndAGuestSeesNoPanel)
{
    registerAndLogIn();
    VCSubmitOrders2 *steps = openSteps();
    // A zero balance shows 0 and hides the pay choice, leaving only the top-up button, which opens
    // VCWalletCharge.
    EXPECT_EQ(testsupport::plain(steps->lblWalletBalance()->text()), "موجودی : 0 تومان");
    EXPECT_FALSE(testsupport::child<QCheckBox>(steps, "chkWalletPay")->isVisible());
    tap(testsupport::child<QPushButton>(steps, "btnWalletCharge"));
    EXPECT_TRUE(waitUntil([&] {
        return top() && top()->metaObject()->className() == QByteArray("VCWalletCharge");
    }));

    // The guest screen is opened by hand, because the fixture's openSteps waits for a visible
    // wallet view that a guest never gets.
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
    // clearRequests earlier means this sees only the guest screen's requests, and none of them
    // went to the balance endpoint.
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
    // The style's indicator and contents rectangles show the box centred to the right of its text.
    option.initFrom(choice);
    option.text = choice->text();
    const QRect box =
        choice->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, choice);
    const QRect text =
        choice->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, choice);
    EXPECT_GT(box.center().x(), text.center().x());

    // Turned to the end, the page shows the whole choice above the submit button.
    auto *page = steps->findChild<platform::LinearLayout *>("page");
    // Ten wheel turns of −120 scroll the page to its end. The choice's bottom must then sit at or
    // above the submit button's top, and a real click on it ticks it.
    for (int turn = 0; turn < 10; ++turn)
        realinput::wheel(page, page->rect().center(), QPoint(0, -120));
    testsupport::pump(50);
    const QRect shown(choice->mapTo(steps, QPoint(0, 0)), choice->size());
    EXPECT_LE(shown.bottom(), steps->btn_submit()->mapTo(steps, QPoint(0, 0)).y());
    realinput::click(choice, choice->rect().center());
    EXPECT_TRUE(choice->isChecked());
}

TEST_F(VCSubmitOrders2WalletTest, TheBalanceShowsAsTheShopWroteItBareOrQuoted)
{
    registerAndLogIn();
    const struct
    {
        std::string reply;
        const char *shown;
        bool offered;
    } cases[] = {
        {"12345678901234567", "موجودی : 12,345,678,901,234,567 تومان", true},
        {"9223372036854775807", "موجودی : 9,223,372,036,854,775,807 تومان", true},
        {"987654.50", "موجودی : 987,654.50 تومان", true},
        {"\"987654.50\"", "موجودی : 987,654.50 تومان", true},
        {"-1", "موجودی : -1 تومان", false},
    };
    // Balances are shown digit-grouped as the shop wrote them, bare or quoted, up to the 64-bit
    // signed maximum and with a decimal part. A negative balance is shown but not offered for
    // payment.
    for (const auto &c : cases) {
        shop().server().setFault("/wp-json/wp/v2/current_balance", answering(c.reply));
        VCSubmitOrders2 *steps = openSteps();
        EXPECT_EQ(testsupport::plain(steps->lblWalletBalance()->text()),
                  QString::fromUtf8(c.shown))
            << c.reply;
        EXPECT_EQ(testsupport::child<QCheckBox>(steps, "chkWalletPay")->isVisible(), c.offered)
            << c.reply;
    }
}
