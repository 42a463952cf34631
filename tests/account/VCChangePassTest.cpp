// The password change as a logged-in customer makes it, against the demo shop.
#include "AccountFixture.h"

#include <core/PrefSetting.h>

#include <platform/AlertView.h>

using accounttest::AccountTest;
using testsupport::waitUntil;

namespace {

// Fixture for the change-password screen: each test starts with ali registered at the demo shop
// under "old secret" and the same account stored locally as logged in, so a test can tell whether
// the screen rewrote the stored password.
class VCChangePassTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        registerAtShop("ali@shop.example", "old secret");
        // The settings are written through a short-lived UserSetting, and the tests read them back
        // through fresh instances, so they rely on the values outliving this object.
        UserSetting user;
        user.setLogin(true);
        user.setUsername("ali@shop.example");
        user.setPassword("old secret");
    }
    // Through the account dialog, as the customer gets there.
    VCChangePass *open()
    {
        page()->goUserInfo();
        platform::AlertView *dialog = platform::AlertView::current();
        // EXPECT rather than ASSERT because gtest's fatal assertions only compile in functions
        // returning void; the null check below ends the helper instead.
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        // The button is found by its title, not by its position in the dialog.
        dialog->tapButton(int(dialog->buttonTitles().indexOf("تغییر رمز عبور")));
        return shown<VCChangePass>();
    }
    static void fill(VCChangePass *screen, const QString &email, const QString &current,
                     const QString &password, const QString &repeat)
    {
        type(screen->txtEmail(), email);
        type(screen->txtCPass(), current);
        type(screen->txtPass(), password);
        type(screen->txtPass2(), repeat);
    }
    QStringList change(VCChangePass *screen)
    {
        platform::ToastRecorder toasts;
        const QPointer<platform::Spinner> spinner = screen->loading(); // gone with the screen
        tap(screen->btnChange());
        waitUntil([&] { return !toasts.entries().empty(); });
        // By the time a toast shows, the spinner must have stopped, or been destroyed along with a
        // screen that closed on success.
        EXPECT_TRUE(!spinner || !spinner->isAnimating());
        return toastTexts(toasts);
    }
};

} // namespace

TEST_F(VCChangePassTest, MissingOrMismatchingInputShowsEveryErrorAndSendsNothing)
{
    VCChangePass *screen = open();
    ASSERT_NE(screen, nullptr);
    // All four fields are empty: email and current password get required-field errors, and the two
    // empty new passwords get the mismatch error.
    fill(screen, "", "", "", "");
    tap(screen->btnChange());
    EXPECT_EQ(screen->txtEmail()->errorText(), "ایمیل را وارد کنید");
    EXPECT_EQ(screen->txtCPass()->errorText(), "رمز فعلی را وارد کنید");
    EXPECT_EQ(screen->txtPass()->errorText(), "رمز عبور یکسان نیست");

    // Only the repeat's last letter differs, and only in case, so the comparison is
    // case-sensitive; the earlier errors clear while the mismatch stays.
    fill(screen, "ali@shop.example", "old secret", "new secret", "new secreT");
    tap(screen->btnChange());
    EXPECT_EQ(screen->txtEmail()->errorText(), "");
    EXPECT_EQ(screen->txtCPass()->errorText(), "");
    EXPECT_EQ(screen->txtPass()->errorText(), "رمز عبور یکسان نیست");
    // A short pump lets any stray request reach the shop before the count is read.
    testsupport::pump(50);
    EXPECT_EQ(shop().requestCount("tovu_changepass"), 0);
}

TEST_F(VCChangePassTest, AChangeTheShopConfirmsBecomesTheStoredPassword)
{
    VCChangePass *screen = open();
    ASSERT_NE(screen, nullptr);
    fill(screen, "ali@shop.example", "old secret", "new secret", "new secret");
    EXPECT_EQ(change(screen), QStringList{"رمز با موفقیت تغییر کرد"});
    const UserSetting user;
    EXPECT_EQ(user.getPassword(), "new secret");
    EXPECT_EQ(user.getUsername(), "ali@shop.example");
    EXPECT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // Error 1 is the shop's yes here, as in the login replies, so the shop now knows the new
    // password.
    EXPECT_EQ(shopLogin("ali@shop.example", "new secret").value("error").toInt(), 1);
}

TEST_F(VCChangePassTest, AnyOtherAnswerLeavesTheStoredPasswordAndTheFields)
{
    VCChangePass *screen = open();
    ASSERT_NE(screen, nullptr);
    // In the first round there is no forced answer, so the real shop refuses the wrong current
    // password; in the second a forced "1\n" comes back with the right password, and the screen
    // does not count that as success either.
    for (const std::optional<std::string> &answer :
         {std::optional<std::string>(), std::optional<std::string>("1\n")}) {
        // Clears forced answers at the start of each round so none carries into a later one.
        shop().server().clearFaults();
        if (answer)
            answerWith("tovu_changepass", answer);
        // Without a forced answer the shop refuses the wrong current password.
        fill(screen, "ali@shop.example", answer ? "old secret" : "wrong", "new secret",
             "new secret");
        EXPECT_EQ(change(screen), QStringList{"خطایی رخ داده ورودی ها را چک کنید"});
        EXPECT_EQ(UserSetting().getPassword(), "old secret");
        // The typed fields are kept and the screen stays on top, ready for another try.
        EXPECT_EQ(screen->txtPass()->text(), "new secret");
        EXPECT_EQ(topScreen<VCChangePass>(), screen);
    }
}

TEST_F(VCChangePassTest, AChangeForAnotherAccountKeepsTheStoredPassword)
{
    // ali stays logged in locally while the change goes to reza's account, so only the shop's copy
    // changes.
    registerAtShop("reza@shop.example", "his secret");
    VCChangePass *screen = open();
    ASSERT_NE(screen, nullptr);
    fill(screen, "reza@shop.example", "his secret", "changed", "changed");
    EXPECT_EQ(change(screen), QStringList{"رمز با موفقیت تغییر کرد"});
    EXPECT_EQ(UserSetting().getPassword(), "old secret");
    EXPECT_EQ(shopLogin("reza@shop.example", "changed").value("error").toInt(), 1);
}

TEST_F(VCChangePassTest, ASecondTapWhileTheChangeIsOnItsWaySendsNothingAgain)
{
    VCChangePass *screen = open();
    ASSERT_NE(screen, nullptr);
    fill(screen, "ali@shop.example", "old secret", "new secret", "new secret");
    // The reply is held back so the second tap lands while the first request is still out.
    answerWith("tovu_changepass", std::nullopt, 400);
    platform::ToastRecorder toasts;
    tap(screen->btnChange());
    ASSERT_TRUE(screen->loading()->isAnimating());
    tap(screen->btnChange());
    EXPECT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // Leaves room for a second request or reply before counting.
    testsupport::pump(100);
    EXPECT_EQ(shop().requestCount("tovu_changepass"), 1);
    EXPECT_EQ(toastTexts(toasts), QStringList{"رمز با موفقیت تغییر کرد"});
    EXPECT_EQ(UserSetting().getPassword(), "new secret");
}
