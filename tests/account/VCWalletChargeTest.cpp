/*
 * Drives the wallet top-up screen against the demo shop through the WalletTest fixture. Each test
 * registers and logs in a customer, opens the screen over a plain screen it can go back to, types
 * an amount and taps pay. It then checks the toasts shown, the request bodies the shop recorded,
 * and the payment page handed to the system opener. openCharge and pay keep the order the screen
 * needs: the payment methods should have arrived and the screen be idle before pay is tapped,
 * unless a test means to tap early. Faults set on the shop server change one endpoint's replies
 * until clearFaults is called.
 */
#include "WalletFixture.h"

#include <account/VCWalletCharge.h>
#include <views/CellPeymentMethods.h>
#include <views/LoadStateView.h>

#include "support/RealInput.h"

#include <platform/FitLabel.h>
#include <platform/FloatingTextField.h>

#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

using testsupport::waitUntil;
using wallettest::WalletTest;

namespace {

// Adds, to the wallet fixture, opening the top-up screen and one typed-and-tapped payment that
// reports what the customer was told.
class VCWalletChargeTest : public WalletTest
{
protected:
    // The base setup runs first, so the wallet and invite modules are already on when anything is
    // pushed.
    void SetUp() override
    {
        WalletTest::SetUp();
        // The top-up screen leaves for the screen under it.
        nav->pushViewController(new platform::ViewController);
    }
    // With wait left true, it returns only after the screen stops being busy with its payment
    // methods and twenty event-loop passes have let the list settle. Pass false to tap pay while
    // the methods request is still outstanding.
    VCWalletCharge *openCharge(bool wait = true)
    {
        auto *charge = open<VCWalletCharge>("VCWalletCharge");
        if (wait) {
            // EXPECT rather than ASSERT, so a timeout still hands back the screen and the test
            // fails at its own checks.
            EXPECT_TRUE(waitUntil([&] { return !charge->isBusy(); }));
            testsupport::pump(20);
        }
        return charge;
    }
    // Types the amount and taps pay; the texts the customer is shown.
    QStringList pay(VCWalletCharge *charge, const QString &amount)
    {
        // The recorder only holds toasts shown while it lives, so the returned list covers this
        // one tap and nothing from earlier ones.
        platform::ToastRecorder toasts;
        retype(charge->txtAmount(), amount, false);
        tap(testsupport::child<QPushButton>(charge, "btnPay"));
        return toastTexts(toasts);
    }
};

} // namespace

// The shop offers one method here, so the screen checks it by itself. The methods request carries
// a one-item basket priced 1000 for product 990, an empty discount module and the stored password.
TEST_F(VCWalletChargeTest, TheOnlyMethodForATopUpIsChosenWithoutATap)
{
    registerAndLogIn();
    VCWalletCharge *charge = openCharge();
    ASSERT_EQ(charge->tblPaymentMethods()->numberOfRows(), 1);
    auto *cell = static_cast<CellPeymentMethods *>(charge->tblPaymentMethods()->cellForRow(0));
    EXPECT_EQ(cell->lbl()->text(), "پرداخت آنلاین (درگاه زرین‌پال)");
    EXPECT_TRUE(cell->isChecked());
    EXPECT_EQ(charge->selectedMethodId(), "zarinpal");
    EXPECT_FALSE(charge->lblPaymentInfo()->text().isEmpty());

    // back() is the latest methods request, the one this screen sent.
    const QJsonObject asked = bodies("GET_pay_methods").back();
    EXPECT_EQ(asked["items"][0]["price"].toInteger(), 1000);
    EXPECT_EQ(asked["items"][0]["product_id"].toString(), "990");
    EXPECT_EQ(asked["discount_module"].toString(), "");
    // The registered password holds + and &, so it must reach the shop unaltered by form encoding.
    EXPECT_EQ(asked["password"].toString(), "p@ss+w&rd");
}

// Worked cases: empty and 0 both get the ask-for-an-amount message. 9999 is one under the 10000
// minimum and 5000001 one over the 5000000 maximum. The 23-digit value must be reported as over
// the maximum rather than wrap into range.
TEST_F(VCWalletChargeTest, AmountsOutsideTheLimitsAreRefusedBeforeAnythingIsSent)
{
    registerAndLogIn();
    VCWalletCharge *charge = openCharge();
    const struct
    {
        const char *typed;
        const char *said;
    } cases[] = {
        {"", "میزان شارژ را وارد کنید"},
        {"0", "میزان شارژ را وارد کنید"},
        {"9999", "حداقل میزان شارژ 10000 است"},
        {"5000001", "حداکثر میزان شارژ 5000000 است"},
        {"99999999999999999999999", "حداکثر میزان شارژ 5000000 است"},
    };
    // Each case's typed text is streamed into the failure message, so a failing row names itself.
    for (const auto &c : cases)
        EXPECT_EQ(pay(charge, QString::fromUtf8(c.typed)), QStringList{QString::fromUtf8(c.said)})
            << c.typed;
    // Pumping gives any queued order request time to go out before checking that none reached
    // POST_order.
    testsupport::pump(50);
    EXPECT_TRUE(shop().server().requestsTo("POST_order").empty());
}

// With the wallet block removed from the settings document, the maximum reads 0, so even 50000 is
// refused as above it. The basket item still has exactly price, quantity and variation_id.
TEST_F(VCWalletChargeTest, WithoutAWalletBlockEveryAmountIsAboveTheLimit)
{
    QJsonObject document = mainpagetest::demoDocument();
    document.remove("wallet");
    AppSetting().UpdateSetting(QString::fromUtf8(QJsonDocument(document).toJson()));
    EXPECT_EQ(WalletSetting().maxChargeAmount(), 0);
    EXPECT_EQ(WalletSetting().getItemsWallet(5).at(0).toObject().keys(),
              (QStringList{"price", "quantity", "variation_id"}));
    registerAndLogIn();
    VCWalletCharge *charge = openCharge();
    EXPECT_EQ(pay(charge, "50000"), QStringList{"حداکثر میزان شارژ 0 است"});
}

// The methods reply is held back 3000 ms, so no method is selected when pay is tapped, and the
// screen asks for one instead of placing an order.
TEST_F(VCWalletChargeTest, PayingBeforeTheMethodsArriveAsksForAMethod)
{
    registerAndLogIn();
    shop().server().setFault("GET_pay_methods", delayed(3000));
    VCWalletCharge *charge = openCharge(false);
    EXPECT_EQ(pay(charge, "20000"),
              QStringList{QStringLiteral("لطفا یکی از روش های پرداخت را انتخاب کنید")});
    shop().server().clearFaults();
}

// Both limits pass; the second is the 5000000 maximum typed in Persian digits. The sent price is
// compared with typedAmount of the same text, so the digits are read the way the screen reads
// them.
TEST_F(VCWalletChargeTest, TheLimitsThemselvesPassAndOpenThePaymentPage)
{
    registerAndLogIn();
    for (const char *amount : {"10000", "۵۰۰۰۰۰۰"}) {
        VCWalletCharge *charge = openCharge();
        // The guard turns null if the screen is deleted after it leaves, so the wait below passes
        // whether it is deleted or only covered.
        QPointer<VCWalletCharge> watched(charge);
        platform::OpenedAddressRecorder opened;
        EXPECT_EQ(pay(charge, QString::fromUtf8(amount)), QStringList());
        ASSERT_TRUE(waitUntil([&] { return !opened.entries().empty(); })) << amount;
        const QUrl page = opened.entries().back().url;
        const QUrlQuery query(page);
        // The opened page is the shop's GET_orderpay address, carrying the new order's key and an
        // api key.
        EXPECT_TRUE(page.toString().startsWith(shop().baseUrl() + "/?GET_orderpay"));
        EXPECT_FALSE(query.queryItemValue("order_key").isEmpty());
        EXPECT_FALSE(query.queryItemValue("api_key").isEmpty());
        EXPECT_TRUE(waitUntil([&] { return !watched || top() != watched; }))
            << "back to the screen it came from";

        const QJsonObject sent = bodies("POST_order").back();
        EXPECT_EQ(sent["items"][0]["price"].toInteger(),
                  VCWalletCharge::typedAmount(QString::fromUtf8(amount)));
        EXPECT_EQ(sent["payment_method"].toString(), "zarinpal");
        EXPECT_EQ(sent["set_paid"].toString(), "false");
        EXPECT_FALSE(sent.contains("shipping"));
        EXPECT_FALSE(sent.contains("coupon_lines"));
        // QJsonObject::keys() is sorted, so this list is in alphabetical order and fails on any
        // extra or missing field, shipping and coupons included.
        EXPECT_EQ(sent.keys(), (QStringList{"customer_id", "discount_module", "idempotency_key",
                                            "items", "password", "payment_method",
                                            "payment_method_title", "set_paid", "username"}));
        EXPECT_FALSE(sent["idempotency_key"].toString().isEmpty());
        // The order exists at the shop but stays pending until the payment page is used.
        const QJsonObject order = shopOrder(query.queryItemValue("order_key"));
        EXPECT_EQ(order["status"].toString(), "pending");
    }
}

// Four refusals: error -2 with a msg, whose text goes on a second line after the fixed message.
// Then error 1 with no order at all, error "1" as a string with order id 0, and id 77 with an
// empty key. In every case nothing opens, the screen stays on top and the typed 20000 is kept.
TEST_F(VCWalletChargeTest, AShopRefusalOrAnOrderWithoutIdAndKeyIsShownAndTheScreenStays)
{
    registerAndLogIn();
    VCWalletCharge *charge = openCharge();
    const struct
    {
        std::string reply;
        QString said;
    } cases[] = {
        {R"({"error":-2,"msg":"درگاه در دسترس نیست"})",
         "درخواست شارژ با خطا مواجه شده است\nدرگاه در دسترس نیست"},
        {R"({"error":1})", "درخواست شارژ با خطا مواجه شده است"},
        {R"({"error":"1","order_id":0,"order_key":"wc_order_x"})",
         "درخواست شارژ با خطا مواجه شده است"},
        {R"({"error":1,"order_id":77,"order_key":""})", "درخواست شارژ با خطا مواجه شده است"},
    };
    // Numbers the email of each case's customer.
    int customer = 0;
    for (const auto &c : cases) {
        // A customer of their own for each case: an order without id and key stays to be looked
        // for (below), and only by its customer.
        registerAndLogIn(QStringLiteral("refused%1@example.com").arg(++customer));
        shop().server().setFault("POST_order", answering(c.reply));
        platform::OpenedAddressRecorder opened;
        platform::ToastRecorder toasts;
        pay(charge, "20000");
        // Waiting on isBusy and then pumping lets the reply be handled and its toast shown before
        // the recorders are read.
        ASSERT_TRUE(waitUntil([&] { return !charge->isBusy(); })) << c.reply;
        testsupport::pump(20);
        EXPECT_EQ(toastTexts(toasts), QStringList{c.said}) << c.reply;
        EXPECT_TRUE(opened.entries().empty()) << c.reply;
        EXPECT_EQ(top(), charge) << c.reply;
        EXPECT_EQ(charge->txtAmount()->text(), "20000") << c.reply;
    }
}

// 3000000000 does not fit a 32-bit int, and 9007199254740993 is 2^53 + 1, which a double cannot
// hold exactly. The page must carry each id digit for digit, so reading it through either type
// would fail this test.
TEST_F(VCWalletChargeTest, ATopUpOrderNumberBeyondTheIntegerRangeOpensThePaymentPageOfThatOrder)
{
    registerAndLogIn();
    for (const char *id : {"3000000000", "9007199254740993"}) {
        VCWalletCharge *charge = openCharge();
        shop().server().setFault("POST_order", answering(std::string(R"({"error":1,"order_id":)") +
                                                         id + R"(,"order_key":"wc_order_k"})"));
        platform::OpenedAddressRecorder opened;
        EXPECT_EQ(pay(charge, "20000"), QStringList()) << id;
        ASSERT_TRUE(waitUntil([&] { return !opened.entries().empty(); })) << id;
        EXPECT_EQ(QUrlQuery(opened.entries().back().url).queryItemValue("order_id"),
                  QString::fromLatin1(id));
        shop().server().clearFaults();
        // Waits for the screen to leave before the next iteration opens a fresh one.
        waitUntil([&] { return top() != charge; });
    }
}

namespace {

// Failures after which the top-up may or may not have been placed. Every fault but the dropped
// connection lets the shop place it and only spoils its reply.
struct Unclear
{
    // Named in SCOPED_TRACE, so a failure says which fault was in force.
    const char *what;
    // The last field, where set, is the body the shop answers with in place of its own.
    demoshop::Fault fault;
};

// Only the last entry sets the connection to drop. The others cover an error status, a non-JSON
// page, JSON of an unknown shape, and replies missing the order number or key.
const Unclear UnclearFailures[] = {
    {"status 500, top-up placed", {0, 500, false, std::nullopt}},
    {"an HTML page with 200", {0, 0, false, "<html><body>Order received</body></html>"}},
    {"JSON of another shape", {0, 0, false, R"({"status":"ok","id":55})"}},
    {"no order number", {0, 0, false, R"({"error":"1"})"}},
    {"no order key", {0, 0, false, R"({"error":1,"order_id":412,"order_key":""})"}},
    {"connection dropped after the body", {0, 0, true, std::nullopt}},
};

} // namespace

// For each unclear failure, a fresh customer taps once and nothing opens. After the faults are
// cleared, a second tap first asks the shop with exactly one GET_order and finds the earlier
// top-up. It posts again only when the connection dropped before the shop placed it. Either way
// the customer ends with one order, and every post of the attempt shares one idempotency key.
TEST_F(VCWalletChargeTest, AnUnclearFailureAndASecondTapLeaveOneTopUpGoingOnToItsPayment)
{
    int n = 0;
    for (const Unclear &c : UnclearFailures) {
        SCOPED_TRACE(c.what);
        const qint64 customer = registerAndLogIn(QStringLiteral("unclear%1@example.com").arg(++n));
        // Clearing the recorded requests makes the counts and bodies below belong to this case
        // alone.
        shop().server().clearRequests();
        VCWalletCharge *charge = openCharge();
        QPointer<VCWalletCharge> watched(charge);

        // The first tap: nothing opens and the screen stays as it was.
        shop().server().setFault("POST_order", c.fault);
        platform::OpenedAddressRecorder opened;
        pay(charge, "20000");
        ASSERT_TRUE(waitUntil([&] { return !charge->isBusy(); }));
        testsupport::pump(20);
        EXPECT_TRUE(opened.entries().empty());
        EXPECT_EQ(top(), charge);
        EXPECT_EQ(charge->txtAmount()->text(), "20000");
        // (The network layer itself may repeat a request whose connection was lost.)
        const int firstSends = shop().requestCount("POST_order");

        // The second tap asks the shop first, and goes on as a placed top-up does.
        shop().server().clearFaults();
        pay(charge, "20000");
        ASSERT_TRUE(waitUntil([&] { return !opened.entries().empty(); }));
        EXPECT_EQ(shop().requestCount("GET_order"), 1);
        const QJsonArray orders = customerOrders(customer);
        ASSERT_EQ(orders.size(), 1) << "exactly one top-up at the shop";
        EXPECT_EQ(orders[0]["total"].toInteger(), 20000);
        // Example: for the 500 case the shop placed the order, so the count stays firstSends; for
        // the dropped connection it becomes firstSends + 1.
        const bool placed = !c.fault.dropConnection;
        EXPECT_EQ(shop().requestCount("POST_order"), placed ? firstSends : firstSends + 1)
            << "sent again only when the shop had none";
        for (const QJsonObject &sent : bodies("POST_order")) {
            EXPECT_FALSE(sent["idempotency_key"].toString().isEmpty());
            EXPECT_EQ(sent["idempotency_key"], bodies("POST_order")[0]["idempotency_key"])
                << "one attempt, one key";
        }
        const QUrlQuery page(opened.entries().back().url);
        EXPECT_EQ(page.queryItemValue("order_id"), QString::number(orders[0]["id"].toInteger()));
        EXPECT_EQ(page.queryItemValue("order_key"), orders[0]["order_key"].toString());
        EXPECT_TRUE(waitUntil([&] { return !watched || top() != watched; }))
            << "back to the screen it came from";

        // The attempt has ended: the next top-up is a new one, sent at once.
        const int lookups = shop().requestCount("GET_order"); // ours above included
        VCWalletCharge *next = openCharge();
        pay(next, "20000");
        ASSERT_TRUE(waitUntil([&] { return opened.entries().size() == 2; }));
        EXPECT_EQ(shop().requestCount("GET_order"), lookups) << "nothing to look for";
        // A new attempt gets a new key, unlike the first post of the finished one.
        EXPECT_NE(bodies("POST_order").back()["idempotency_key"],
                  bodies("POST_order")[0]["idempotency_key"]);
        EXPECT_EQ(customerOrders(customer).size(), 2);
        EXPECT_TRUE(waitUntil([&] { return top() != next; }));
    }
}

// Two replies that are not a usable list, a gateway HTML page and a payment_methods field holding
// a string, both leave the methods area Failed with no rows. Pay then asks for a method. A real
// click on the retry button, once faults are cleared, loads the methods and selects the only one
// again.
TEST_F(VCWalletChargeTest, MethodsThatCouldNotBeReadAreReadAgainFromTheRetry)
{
    registerAndLogIn();
    const std::string unreadable[] = {"<html><body>Bad gateway</body></html>",
                                      R"({"payment_methods":"zarinpal"})"};
    for (const std::string &reply : unreadable) {
        shop().server().setFault("GET_pay_methods", answering(reply));
        VCWalletCharge *charge = openCharge();
        auto *state = charge->findChild<LoadStateView *>("methodsLoadState");
        ASSERT_EQ(state->state(), LoadStateView::State::Failed) << reply;
        EXPECT_EQ(state->findChild<QLabel *>("loadStateText")->text(), "پاسخ فروشگاه خوانا نبود");
        EXPECT_EQ(charge->tblPaymentMethods()->numberOfRows(), 0);
        EXPECT_EQ(pay(charge, "20000"),
                  QStringList{QStringLiteral("لطفا یکی از روش های پرداخت را انتخاب کنید")});

        shop().server().clearFaults();
        auto *retry = state->findChild<QPushButton *>("btnRetry");
        ASSERT_TRUE(retry->isVisible()) << reply;
        // A real click at the button's centre depends on the button actually being visible and
        // placed, unlike a programmatic tap.
        realinput::click(retry, retry->rect().center());
        ASSERT_TRUE(waitUntil([&] { return charge->selectedMethodId() == "zarinpal"; })) << reply;
        EXPECT_FALSE(state->isVisible());
        // Leaving the screen lets the next reply be tried on a newly opened one.
        nav->popViewController();
        testsupport::pump(10);
    }
}
