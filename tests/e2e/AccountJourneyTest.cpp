// A customer registers from the side menu, logs out and in again, changes the password through
// the account dialog and logs in with the new one; the demo shop keeps what they did.
#include "account/AccountFixture.h"
#include "JourneyFixture.h"

#include <core/AppSetting.h>
#include <platform/DownPicker.h>

#include <platform/AlertView.h>

#include <QListWidget>

using testsupport::waitUntil;

namespace {

class AccountJourney : public accounttest::AccountTest
{
protected:
    // Opens the right side menu and taps its login row.
    void tapLoginRow()
    {
        VCRightMenu *menu = journeytest::openSideMenu(page());
        ASSERT_NE(menu, nullptr);
        tap(menu->btn_login());
    }
    // Taps a button of the account dialog.
    void tapAccountChoice(const QString &title)
    {
        platform::AlertView *dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = platform::AlertView::current()); }));
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == title) {
                tap(button);
                return;
            }
        }
        FAIL() << "no choice " << title.toStdString();
    }
    void logInAs(const QString &email, const QString &password)
    {
        tapLoginRow();
        VCLogin *login = shown<VCLogin>();
        ASSERT_NE(login, nullptr);
        type(login->MFtxt_uname(), email);
        type(login->MFtxt_pass(), password);
        tap(login->btn_login());
        ASSERT_TRUE(waitUntil([this] { return UserSetting().hasLogin() && !openedScreen(); }));
    }
    void logOut()
    {
        tapLoginRow();
        tapAccountChoice("خروج از حساب");
        ASSERT_TRUE(waitUntil([this] { return loginRow() == "ورود / ثبت نام"; }));
        EXPECT_FALSE(UserSetting().hasLogin());
    }
};

} // namespace

TEST_F(AccountJourney, RegisterLogOutLogInChangeThePasswordAndLogInWithIt)
{
    // Register from the login screen.
    tapLoginRow();
    VCLogin *login = shown<VCLogin>();
    ASSERT_NE(login, nullptr);
    tap(login->btn_register());
    VCRegister *form = shown<VCRegister>();
    ASSERT_NE(form, nullptr);
    accounttest::LoginNotices registered;
    type(form->txt_email(), "maryam@shop.example");
    type(form->txt_pass(), "first secret");
    type(form->txt_pass2(), "first secret");
    type(form->txt_name(), "مریم");
    type(form->txt_family(), "نوری");
    tap(form->txt_ostan());
    QListWidget *wheel = form->statesPicker()->pickerView();
    ASSERT_NE(wheel, nullptr);
    realinput::click(wheel->viewport(), wheel->visualItemRect(wheel->item(2)).center());
    tap(form->statesPicker()->doneButton());
    type(form->txt_city(), "اردبیل");
    type(form->txt_tell(), "09141234567");
    type(form->txt_address(), "خیابان دانش");
    type(form->txt_postcode(), "5615731567");
    tap(form->btn_register());
    ASSERT_TRUE(waitUntil([this] { return UserSetting().hasLogin() && !openedScreen(); }));
    // The login is announced once for the side menus to follow.
    EXPECT_EQ(registered.settled(), 1);
    const QJsonObject record =
        shopLogin("maryam@shop.example", "first secret").value("customer").toObject();
    EXPECT_EQ(record.value("state").toString(), AppSetting().getStatesNames().value(2));
    EXPECT_EQ(record.value("phone").toString(), "09141234567");

    logOut();
    // The record stays; only the login ends.
    EXPECT_EQ(UserSetting().getUserID(), record.value("id").toInteger());

    accounttest::LoginNotices loggedIn;
    logInAs("maryam@shop.example", "first secret");
    EXPECT_EQ(loggedIn.settled(), 1);

    // Change the password through the account dialog.
    tapLoginRow();
    tapAccountChoice("تغییر رمز عبور");
    VCChangePass *change = shown<VCChangePass>();
    ASSERT_NE(change, nullptr);
    type(change->txtEmail(), "maryam@shop.example");
    type(change->txtCPass(), "first secret");
    type(change->txtPass(), "second secret");
    type(change->txtPass2(), "second secret");
    tap(change->btnChange());
    ASSERT_TRUE(waitUntil([this] { return !openedScreen(); }));
    EXPECT_EQ(UserSetting().getPassword(), "second secret");

    logOut();
    logInAs("maryam@shop.example", "second secret");
    EXPECT_EQ(UserSetting().getPassword(), "second secret");

    // At the shop: the new password opens the account, the old one no longer does.
    EXPECT_EQ(shopLogin("maryam@shop.example", "second secret").value("error").toInt(), 1);
    EXPECT_EQ(shopLogin("maryam@shop.example", "first secret").value("error").toInt(), -3);
}
