/*
 * Checks the wallet screen against the demo shop. The balance and the transactions load from
 * separate REST paths, each with its own LoadStateView, so a bad reply in one fails only that
 * area. openWallet returns once the wallet path has been asked and neither area is still Loading.
 * Tests shape replies with faults on either path, place real paid top-ups with topUpAtShop, and
 * use the retry button with real clicks.
 */
#include "WalletFixture.h"

#include <account/CellWalletTrans.h>
#include <account/VCWallet.h>
#include <account/VCWalletCharge.h>
#include <views/LoadStateView.h>

#include "support/RealInput.h"
#include "support/TestSupport.h"

#include <platform/Snackbar.h>

#include <QLabel>
#include <QPushButton>

using testsupport::waitUntil;
using wallettest::WalletTest;

namespace {

class VCWalletTest : public WalletTest
{
protected:
    // Both waits are EXPECTs, so a timeout still returns the screen for the test's own checks.
    VCWallet *openWallet()
    {
        auto *wallet = open<VCWallet>("VCWallet");
        EXPECT_TRUE(waitUntil(
            [&] { return !shop().server().requestsTo("/wp-json/wp/v2/wallet").empty(); }));
        EXPECT_TRUE(waitLoaded(wallet));
        testsupport::pump(20);
        return wallet;
    }
    // The balance's and the transactions' load states.
    static LoadStateView *balanceState(VCWallet *wallet)
    {
        return wallet->findChild<LoadStateView *>("balanceLoadState");
    }
    static LoadStateView *transState(VCWallet *wallet)
    {
        return wallet->findChild<LoadStateView *>("transLoadState");
    }
    // Gives an empty string when the view or its text label is hidden, so a hidden reason compares
    // equal to "" in the tables below.
    static QString shownText(LoadStateView *state)
    {
        auto *text = state->findChild<QLabel *>("loadStateText");
        return state->isVisible() && text->isVisible() ? text->text() : QString();
    }
    // Captures the screen pointer by value, so the predicate outlives the caller's frame inside
    // waitUntil.
    static bool waitLoaded(VCWallet *wallet)
    {
        return waitUntil([wallet] {
            return balanceState(wallet)->state() != LoadStateView::State::Loading &&
                   transState(wallet)->state() != LoadStateView::State::Loading;
        });
    }
    // qobject_cast gives null for any other cell type, which the colour test asserts against.
    static CellWalletTrans *row(VCWallet *wallet, int index)
    {
        return qobject_cast<CellWalletTrans *>(wallet->tbl_trans()->cellForRow(index));
    }
};

} // namespace

TEST_F(VCWalletTest, TheBalanceShowsInBothReplyFormsAndAnUnreadableOneFailsInItsOwnArea)
{
    registerAndLogIn();
    const struct
    {
        std::string reply;
        const char *shown;
        const char *reason;
    } cases[] = {
        {"\"1250000.00\"", "موجودی : 1,250,000 تومان", ""},
        {"1250000", "موجودی : 1,250,000 تومان", ""},
        {"  \"987654.50\" ", "موجودی : 987,654.50 تومان", ""},
        {"{\"code\":\"rest_forbidden\"}", "موجودی : ---", "پاسخ فروشگاه خوانا نبود"},
        {"", "موجودی : ---", "پاسخ فروشگاه خوانا نبود"},
    };
    for (const auto &c : cases) {
        shop().server().setFault("/wp-json/wp/v2/current_balance", answering(c.reply));
        VCWallet *wallet = openWallet();
        EXPECT_EQ(testsupport::plain(wallet->lbl_mojodi()->text()), QString::fromUtf8(c.shown))
            << c.reply;
        EXPECT_EQ(shownText(balanceState(wallet)), QString::fromUtf8(c.reason)) << c.reply;
        // The transactions do not wait for the balance.
        EXPECT_EQ(transState(wallet)->state(), LoadStateView::State::Empty) << c.reply;
        nav->popViewController();
        testsupport::pump(10);
    }
}

// A debit, a credit and an unknown type refund each get their own colour. The unknown type is
// shown by its raw name in grey. Amounts are grouped by thousands, empty details show as dashes,
// and an unreadable date does not drop the row.
TEST_F(VCWalletTest, EachKindOfTransactionShowsInItsColour)
{
    registerAndLogIn();
    shop().server().setFault(
        "/wp-json/wp/v2/wallet",
        answering(
            R"([{"type":"debit","amount":"300000.00","balance":"200000.00","date":"2026-03-20 12:30:00","details":"پرداخت سفارش 12"},
                      {"type":"credit","amount":"500000.00","balance":"500000.00","date":"2026-03-19 09:05:00","details":""},
                      {"type":"refund","amount":"1000","balance":"500000","date":"bad","details":"بازگشت"}])"));
    VCWallet *wallet = openWallet();
    ASSERT_EQ(wallet->tbl_trans()->numberOfRows(), 3);
    const struct
    {
        const char *kind;
        const char *colour;
        const char *amount;
        const char *desc;
    } rows[] = {
        {"نوع تراکنش : برداشت", "#b93501", "300,000 تومان", "پرداخت سفارش 12"},
        {"نوع تراکنش : واریز", "#077201", "500,000 تومان", "---"},
        {"نوع تراکنش : refund", "#cccccc", "1,000 تومان", "بازگشت"},
    };
    for (int i = 0; i < 3; ++i) {
        CellWalletTrans *cell = row(wallet, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->lbl_type()->text(), QString::fromUtf8(rows[i].kind));
        EXPECT_EQ(testsupport::plain(cell->lbl_amount_amount()->text()),
                  QString::fromUtf8(rows[i].amount));
        EXPECT_EQ(cell->lbl_desc()->text(), QString::fromUtf8(rows[i].desc));
        // Every label of a cell takes the row's colour, not only the type label.
        for (QLabel *label : cell->labels())
            EXPECT_EQ(label->palette().color(QPalette::WindowText).name(), rows[i].colour);
    }
    // The first row's balance is 200,000 tomans, the balance left after its debit.
    EXPECT_EQ(testsupport::plain(row(wallet, 0)->lbl_mojodi_amount()->text()), "200,000 تومان");
    EXPECT_FALSE(row(wallet, 0)->lbl_time()->text().isEmpty()) << "a Persian date";
    EXPECT_EQ(transState(wallet)->state(), LoadStateView::State::Content);
    EXPECT_FALSE(transState(wallet)->isVisible());
}

// A new customer's empty list says so, with a balance of 0. A single JSON object where a list is
// expected fails the transactions area with a visible retry instead of reading as empty.
TEST_F(VCWalletTest, AnEmptyListSaysSoAndAReplyThatIsNoListFailsWithARetry)
{
    registerAndLogIn();
    VCWallet *wallet = openWallet();
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 0);
    EXPECT_EQ(shownText(transState(wallet)), "هنوز تراکنشی ثبت نشده است");
    EXPECT_EQ(testsupport::plain(wallet->lbl_mojodi()->text()), "موجودی : 0 تومان");
    // Popping before the fault is set makes the second openWallet load afresh.
    nav->popViewController();

    shop().server().setFault("/wp-json/wp/v2/wallet", answering(R"({"type":"credit"})"));
    wallet = openWallet();
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 0);
    EXPECT_EQ(transState(wallet)->state(), LoadStateView::State::Failed);
    EXPECT_EQ(shownText(transState(wallet)), "پاسخ فروشگاه خوانا نبود");
    EXPECT_TRUE(transState(wallet)->findChild<QPushButton *>("btnRetry")->isVisible());
}

// A real top-up makes the balance 120,000 while an HTML page fails the transactions. The failure
// is reported, not shown as an empty list, and a snackbar is raised. It stays Failed until retry,
// which then shows the one credit.
TEST_F(VCWalletTest, TransactionsThatCouldNotBeReadAreReadAgainFromTheRetry)
{
    registerAndLogIn();
    topUpAtShop(120000);
    shop().server().setFault("/wp-json/wp/v2/wallet",
                             answering("<!DOCTYPE html><html><body>Error</body></html>"));
    platform::SnackbarRecorder snackbars;
    VCWallet *wallet = openWallet();
    LoadStateView *state = transState(wallet);
    ASSERT_EQ(state->state(), LoadStateView::State::Failed);
    EXPECT_EQ(shownText(state), "پاسخ فروشگاه خوانا نبود") << "not «no transactions yet»";
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 0);
    EXPECT_EQ(testsupport::plain(wallet->lbl_mojodi()->text()), "موجودی : 120,000 تومان");
    EXPECT_FALSE(snackbars.entries().empty());

    // It stays so until the customer asks again.
    testsupport::pump(100);
    EXPECT_EQ(state->state(), LoadStateView::State::Failed);
    shop().server().clearFaults();
    auto *retry = state->findChild<QPushButton *>("btnRetry");
    ASSERT_TRUE(retry->isVisible());
    realinput::click(retry, retry->rect().center());
    ASSERT_TRUE(waitUntil([&] { return wallet->tbl_trans()->numberOfRows() == 1; }));
    EXPECT_EQ(state->state(), LoadStateView::State::Content);
    EXPECT_FALSE(state->isVisible());
    EXPECT_EQ(row(wallet, 0)->lbl_type()->text(), "نوع تراکنش : واریز");
}

// With the shop's strict wallet mode on, balance and transactions still load. The balance is read
// from the path ending in the customer's id. After logout nothing is asked, the balance shows
// dashes and the list asks the customer to log in.
TEST_F(VCWalletTest, TheWalletIsReadWithTheCustomersCredentialsAndOnlyWhileLoggedIn)
{
    const qint64 id = registerAndLogIn();
    topUpAtShop(120000);
    shop().server().setStrictWallet(true);
    VCWallet *wallet = openWallet();
    EXPECT_EQ(testsupport::plain(wallet->lbl_mojodi()->text()), "موجودی : 120,000 تومان");
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 1);
    const auto reads = shop().server().requestsTo("/wp-json/wp/v2/current_balance");
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.back().target, "/wp-json/wp/v2/current_balance/" + std::to_string(id));
    nav->popViewController();

    UserSetting().logout();
    shop().server().clearRequests();
    auto *guest = open<VCWallet>("VCWallet");
    testsupport::pump(100);
    EXPECT_TRUE(shop().server().requestsTo("/wp-json/wp/v2/current_balance").empty());
    EXPECT_EQ(guest->lbl_mojodi()->text(), "موجودی : ---");
    EXPECT_EQ(shownText(transState(guest)), "لطفا وارد شوید");
}

// The top-up is placed directly at the shop while the charge screen is on top. Popping back alone
// must trigger a new wallet request showing 40,000 and one row.
TEST_F(VCWalletTest, ComingBackFromTheTopUpLoadsTheWalletAgain)
{
    registerAndLogIn();
    VCWallet *wallet = openWallet();
    tap(wallet->btn_sharj());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<VCWalletCharge *>(top()); }));
    topUpAtShop(40000);
    // Clearing the recorded requests makes the wait below see only requests sent after coming
    // back.
    shop().server().clearRequests();
    nav->popViewController();
    ASSERT_TRUE(
        waitUntil([&] { return !shop().server().requestsTo("/wp-json/wp/v2/wallet").empty(); }));
    ASSERT_TRUE(waitLoaded(wallet));
    EXPECT_EQ(testsupport::plain(wallet->lbl_mojodi()->text()), "موجودی : 40,000 تومان");
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 1);
}
