#include "WalletFixture.h"

#include <account/CellWalletTrans.h>
#include <account/VCWallet.h>
#include <account/VCWalletCharge.h>

#include <QLabel>
#include <QPushButton>

using testsupport::waitUntil;
using wallettest::WalletTest;

namespace {

class VCWalletTest : public WalletTest
{
protected:
    VCWallet *openWallet()
    {
        auto *wallet = open<VCWallet>("VCWallet");
        EXPECT_TRUE(waitUntil(
            [&] { return !shop().server().requestsTo("/wp-json/wp/v2/wallet").empty(); }));
        EXPECT_TRUE(waitIdle(wallet->loading()));
        testsupport::pump(20);
        return wallet;
    }
    static CellWalletTrans *row(VCWallet *wallet, int index)
    {
        return qobject_cast<CellWalletTrans *>(wallet->tbl_trans()->cellForRow(index));
    }
};

} // namespace

TEST_F(VCWalletTest, TheBalanceShowsInBothReplyFormsAndAnUnreadableOneIsSaid)
{
    registerAndLogIn();
    const struct
    {
        std::string reply;
        const char *shown;
    } cases[] = {
        {"\"1250000.00\"", "موجودی : 1,250,000 تومان"},
        {"1250000", "موجودی : 1,250,000 تومان"},
        {"  \"987654.50\" ", "موجودی : 987,654.50 تومان"},
        {"{\"code\":\"rest_forbidden\"}", "موجودی : ---"},
    };
    for (const auto &c : cases) {
        shop().server().setFault("/wp-json/wp/v2/current_balance", answering(c.reply));
        platform::ToastRecorder toasts;
        VCWallet *wallet = openWallet();
        EXPECT_EQ(wallet->lbl_mojodi()->text(), QString::fromUtf8(c.shown)) << c.reply;
        EXPECT_EQ(toastTexts(toasts).contains(VCWallet::UnreadableBalanceText),
                  QString::fromUtf8(c.shown).contains("---"));
        nav->popViewController();
        testsupport::pump(10);
    }
}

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
        EXPECT_EQ(cell->lbl_amount_amount()->text(), QString::fromUtf8(rows[i].amount));
        EXPECT_EQ(cell->lbl_desc()->text(), QString::fromUtf8(rows[i].desc));
        for (QLabel *label : cell->labels())
            EXPECT_EQ(label->palette().color(QPalette::WindowText).name(), rows[i].colour);
    }
    EXPECT_EQ(row(wallet, 0)->lbl_mojodi_amount()->text(), "200,000 تومان");
    EXPECT_FALSE(row(wallet, 0)->lbl_time()->text().isEmpty()) << "a Persian date";
    EXPECT_FALSE(wallet->lbl_empty()->isVisible());
}

TEST_F(VCWalletTest, AnEmptyListOrOneThatIsNoListShowsNoRows)
{
    registerAndLogIn();
    VCWallet *wallet = openWallet();
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 0);
    EXPECT_TRUE(wallet->lbl_empty()->isVisible());
    EXPECT_EQ(wallet->lbl_mojodi()->text(), "موجودی : 0 تومان");
    nav->popViewController();

    shop().server().setFault("/wp-json/wp/v2/wallet", answering(R"({"type":"credit"})"));
    platform::ToastRecorder toasts;
    wallet = openWallet();
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 0);
    EXPECT_TRUE(toastTexts(toasts).contains(VCWallet::UnreadableListText));
}

TEST_F(VCWalletTest, TheWalletIsReadWithTheCustomersCredentialsAndOnlyWhileLoggedIn)
{
    const qint64 id = registerAndLogIn();
    topUpAtShop(120000);
    shop().server().setStrictWallet(true);
    VCWallet *wallet = openWallet();
    EXPECT_EQ(wallet->lbl_mojodi()->text(), "موجودی : 120,000 تومان");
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
    EXPECT_EQ(guest->lbl_mojodi()->text(), VCWallet::NoBalanceText);
}

TEST_F(VCWalletTest, ComingBackFromTheTopUpLoadsTheWalletAgain)
{
    registerAndLogIn();
    VCWallet *wallet = openWallet();
    tap(wallet->btn_sharj());
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<VCWalletCharge *>(top()); }));
    topUpAtShop(40000);
    shop().server().clearRequests();
    nav->popViewController();
    ASSERT_TRUE(
        waitUntil([&] { return !shop().server().requestsTo("/wp-json/wp/v2/wallet").empty(); }));
    ASSERT_TRUE(waitIdle(wallet->loading()));
    EXPECT_EQ(wallet->lbl_mojodi()->text(), "موجودی : 40,000 تومان");
    EXPECT_EQ(wallet->tbl_trans()->numberOfRows(), 1);
}
