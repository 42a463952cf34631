#pragma once

#include "AccountScreen.h"
#include "PasswordLogin.h"

#include <platform/SignInKit.h>

#include <QPointer>
#include <QString>

#include <optional>

class QPushButton;
struct ShopReply;
namespace platform {
class FloatingTextField;
class ImageView;
class LinearLayout;
class Spinner;
} // namespace platform

// The login screen: user name and password, a forgotten-password button, a register button
// and, with the Google login module on, the Google sign-in button. Opened from the main screen
// (which hands itself over as myVC) or from the basket (nothing handed over). After a login it
// goes back: to the main screen, or, opened from elsewhere, the app starts again at the main
// screen. A customer who is already logged in is sent on at once.
//
// Every request carries its own reply back, so a late login reply is never read as a
// forgotten-password reply or the other way round; the stored password is the one that was
// sent.
class VCLogin final : public AccountScreen
{
    Q_OBJECT
    Q_PROPERTY(QObject *myVC READ myVC WRITE setMyVC)
public:
    explicit VCLogin(QWidget *parent = nullptr);

    void setMyVC(QObject *mainScreen) { m_myVC = mainScreen; }
    [[nodiscard]] QObject *myVC() const { return m_myVC; }

    void click_login();
    void click_forget();
    void click_register();
    // After a successful password login (and for a customer who is already logged in).
    void onLogedin();

    [[nodiscard]] QString strUserNameLabel() const { return m_strUserNameLabel; }
    [[nodiscard]] platform::FloatingTextField *MFtxt_uname() const { return m_uname; }
    [[nodiscard]] platform::FloatingTextField *MFtxt_pass() const { return m_pass; }
    [[nodiscard]] QPushButton *btn_login() const { return m_btnLogin; }
    [[nodiscard]] QPushButton *btn_forget() const { return m_btnForget; }
    [[nodiscard]] QPushButton *btn_register() const { return m_btnRegister; }
    [[nodiscard]] QPushButton *signInButton() const { return m_signInButton; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] const std::optional<platform::SignInUser> &userGoogle() const
    {
        return m_userGoogle;
    }

protected:
    // A customer who is logged in is sent on from here at once.
    [[nodiscard]] bool servesGuestsOnly() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;

private:
    void buildView();
    void prepareUserNameLabel();
    void prepareFontsColors();
    void setKeyboardDoneKey();
    void googleSigninPrepare();
    void signInWithGoogle();

    void loginReplied(const PasswordLogin::Result &result);
    // After a login that did not happen: the focus back in the field typed in last.
    void keepTyping();
    void forgetReplied(const QString &text);
    void didSignIn(const platform::SignInUser &user, const QString &error);
    void handleGoogleLogin(const ShopReply &reply, const platform::SignInUser &user);
    void stopLoading();

    QPointer<QObject> m_myVC;
    QString m_strUserNameLabel;
    std::optional<platform::SignInUser> m_userGoogle;
    bool m_awaitingGoogle = false; // this screen started the kit's sign-in
    bool m_loggingIn = false;      // a password login is on its way
    bool m_leaving = false;
    QPointer<platform::FloatingTextField> m_typedIn;

    platform::LinearLayout *m_form = nullptr;
    platform::FloatingTextField *m_uname = nullptr;
    platform::FloatingTextField *m_pass = nullptr;
    QPushButton *m_btnLogin = nullptr;
    QPushButton *m_btnForget = nullptr;
    QPushButton *m_btnRegister = nullptr;
    QPushButton *m_signInButton = nullptr;
    platform::Spinner *m_loading = nullptr;
    platform::ImageView *m_imgBg = nullptr;
};
