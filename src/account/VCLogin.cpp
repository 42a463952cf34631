/*
 * Builds and runs the login screen, which offers three ways to log in. A password login goes
 * through ProfLogin when the detailed registration module is on; otherwise it goes through
 * PasswordLogin, whose reply reaches loginReplied. A Google sign-in starts in the shared
 * SignInKit, comes back through didSignIn, is sent on to the shop and ends in handleGoogleLogin.
 * Successful logins end in onLogedin or leave, and m_leaving keeps the screen from leaving twice.
 * m_loggingIn and m_awaitingGoogle carry the state between a request and its reply.
 */
#include "VCLogin.h"

#include "CustomerRecord.h"
#include "ProfForgetPassword.h"
#include "ProfLogin.h"
#include "VCProfRegister.h"
#include "VCRegister.h"

#include <views/ViewStyle.h>
#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ModulesManager.h>
#include <core/SettingProfRegister.h>
#include <core/ShopRequest.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <platform/BuildSettings.h>
#include <platform/FlatLook.h>
#include <platform/IconFont.h>
#include <platform/ImageView.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/ReturnKeys.h>
#include <platform/Spinner.h>
#include <platform/Storyboard.h>
#include <platform/Window.h>

#include <QPushButton>
#include <QVBoxLayout>

using platform::FloatingTextField;
using platform::Log;

namespace {

// Used as the user-name label whenever the module's form document gives none, so it also ends up
// in the placeholder and in the error texts built with %1.
const QString kDefaultUserNameLabel = QStringLiteral("نام کاربری");
// Shared by the two Google cases in handleGoogleLogin that have no message of their own to show.
const QString kGoogleFailed = QStringLiteral("ورود با حساب گوگل انجام نشد. لطفا دوباره تلاش کنید");

// A text button without a frame, in the colour of a setting.
QPushButton *linkButton(const QString &name, const QString &title)
{
    auto *button = new QPushButton(title);
    // The object name matches the getter in the header (btn_forget, btn_register), so lookups and
    // styles can find the button by it.
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

VCLogin::VCLogin(QWidget *parent)
    : AccountScreen(parent)
{
    // Right to left, so the fields, labels and links line up from the right as the texts need.
    setLayoutDirection(Qt::RightToLeft);
    setTitle(QStringLiteral("ورود"));
}

void VCLogin::viewDidLoad()
{
    // buildView must run first because every later step uses the widgets it creates.
    // prepareUserNameLabel must run before prepareFontsColors, which copies the label into the
    // placeholder.
    buildView();
    prepareUserNameLabel();
    prepareFontsColors();
    setKeyboardDoneKey();
    m_loading->stopAnimating();
    googleSigninPrepare();
}

void VCLogin::buildView()
{
    // Kept in m_imgBg; paintBackground in prepareFontsColors paints it later.
    m_imgBg = makeBackground(QStringLiteral("REGISTER_BG_PIC"));
    m_form = new platform::LinearLayout(this);
    // Constructing the layout with this installs it on the screen; zero margins let the form
    // column fill the whole screen.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_form);

    m_uname = makeField(QStringLiteral("MFtxt_uname"), kDefaultUserNameLabel,
                        FloatingTextField::InputKind::Email);
    m_pass = makeField(QStringLiteral("MFtxt_pass"), QStringLiteral("رمز عبور"),
                       FloatingTextField::InputKind::Secure);
    // Return in the password field, the last field of the chain, runs click_login, the same as the
    // login button.
    platform::chainReturnKeys({m_uname, m_pass}, [this] { click_login(); });

    m_btnLogin = new QPushButton(QStringLiteral("ورود"));
    m_btnLogin->setObjectName(QStringLiteral("btn_login"));
    m_btnForget =
        linkButton(QStringLiteral("btn_forget"),
                   QStringLiteral("رمز عبور خود را فراموش کرده‌اید؟"));
    m_btnRegister =
        linkButton(QStringLiteral("btn_register"), QStringLiteral("حساب ندارید؟ ثبت نام کنید"));
    m_signInButton = new QPushButton(platform::IconFont::glyph(QStringLiteral("fa-google")) +
                                     QStringLiteral("  ") + QStringLiteral("ورود با حساب گوگل"));
    m_signInButton->setObjectName(QStringLiteral("signInButton"));
    // The buttons take no focus, so clicking one leaves the focus in the field; click_login reads
    // hasFocus to remember which field to give the focus back to.
    for (QPushButton *button : {m_btnLogin, m_btnForget, m_btnRegister, m_signInButton})
        button->setFocusPolicy(Qt::NoFocus);
    // The widths depend on the screen's width, so they are set once the screen is sized. With
    // FormMargin at 16 on a 390-pixel screen, every button is 358 wide.
    platform::Screen::whenSized(this, [this] {
        const int width = platform::Screen::width() - 2 * FormMargin;
        m_btnLogin->setFixedSize(width, 46);
        m_btnForget->setFixedSize(width, 36);
        m_btnRegister->setFixedSize(width, 36);
        m_signInButton->setFixedSize(width, 46);
    });

    // The order of addView is the order from top to bottom; each margin is the gap above that
    // view.
    m_form->addView(m_uname, QMargins(0, 30, 0, 0));
    m_form->addView(m_pass, QMargins(0, 4, 0, 0));
    m_form->addView(m_btnLogin, QMargins(0, 20, 0, 0));
    m_form->addView(m_btnForget, QMargins(0, 10, 0, 0));
    m_form->addView(m_btnRegister, QMargins(0, 2, 0, 0));
    m_form->addView(m_signInButton, QMargins(0, 24, 0, 0));
    m_form->addView(makeHideKeyboardButton());

    connect(m_btnLogin, &QPushButton::clicked, this, [this] { click_login(); });
    connect(m_btnForget, &QPushButton::clicked, this, [this] { click_forget(); });
    connect(m_btnRegister, &QPushButton::clicked, this, [this] { click_register(); });
    connect(m_signInButton, &QPushButton::clicked, this, [this] { signInWithGoogle(); });

    // Created last, so viewDidLoad can stop it and the screen opens with no spinner turning.
    m_loading = makeSpinner();
}

void VCLogin::prepareUserNameLabel()
{
    // With the detailed registration module the form document names the user-name field
    // ("user_login"); when it names nothing, the field is the user name.
    m_strUserNameLabel = ModulesManager::proRegisterEnabled()
                             ? SettingProfRegister().getLablelFor(QStringLiteral("user_login"))
                             : QString();
    // This covers both cases: the module is off, or the document gives an empty label for
    // user_login.
    if (m_strUserNameLabel.isEmpty())
        m_strUserNameLabel = kDefaultUserNameLabel;
}

void VCLogin::prepareFontsColors()
{
    const AppSetting apps;
    // The whole screen gets size 12, and the login button is then raised to 14.
    apps.setAllFonts(this, 12);
    apps.setAllFonts(m_btnLogin, 14);
    m_signInButton->setFont(apps.getFont(14));
    QFont glyphs = m_signInButton->font();
    // The text font comes first and the icon font second, so the letters use the app's font and
    // the Google glyph falls back to the icon font.
    glyphs.setFamilies({apps.getFont(14).family(), platform::IconFont::Family});
    m_signInButton->setFont(glyphs);
    paintBackground();
    ViewStyle::setFlatButton(m_btnLogin, ColorKey::LoginButtonBg, ColorKey::LoginButtonText, 4);
    ViewStyle::setTextButton(m_btnForget, ViewStyle::color(ColorKey::LoginForgetPassText));
    ViewStyle::setTextButton(m_btnRegister, ViewStyle::color(ColorKey::LoginRegisterText));
    // The Google button has a fixed white look that does not follow the shop's colour settings.
    platform::FlatLook signIn;
    signIn.background = Qt::white;
    signIn.title = QColor(0x3C, 0x40, 0x43);
    signIn.border = QColor(0xDA, 0xDC, 0xE0);
    signIn.borderWidth = 1;
    signIn.radius = 4;
    signIn.applyTo(m_signInButton);
    m_uname->setPlaceholderText(m_strUserNameLabel);
    apps.setNavigationStyle(this);
}

void VCLogin::setKeyboardDoneKey()
{
    m_uname->setHasDoneBar(true);
    m_pass->setHasDoneBar(true);
}

void VCLogin::googleSigninPrepare()
{
    // With the module off the button is hidden and the method returns early, so the kit gets no
    // client ID and no connections.
    const bool on = ModulesManager::googleLoginEnabled();
    m_signInButton->setVisible(on);
    if (!on)
        return;
    platform::SignInKit &kit = platform::SignInKit::shared();
    kit.setClientID(platform::BuildSettings::current().string(QStringLiteral("SIGNIN_CLIENT_ID")));
    // The kit is shared, so every login screen that connects here hears every sign-in; didSignIn
    // reads m_awaitingGoogle to ignore sign-ins this screen did not start.
    connect(&kit, &platform::SignInKit::didSignIn, this, &VCLogin::didSignIn);
    connect(&kit, &platform::SignInKit::didDisconnect, this,
            [] { Toasts::show(QStringLiteral("مشکلی در ورود با گوگل پیش آمده است")); });
}

void VCLogin::viewWillAppear()
{
    AppSetting().setNavigationStyle(this);
    // A guest gets no queued call at all.
    if (!UserSetting().hasLogin())
        return;
    // Sent on once the screen has finished coming in.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Login state is read again when the queued call runs, in case it changed in between;
            // m_leaving in onLogedin stops a second leave if a login reply also arrives.
            if (UserSetting().hasLogin())
                onLogedin();
        },
        Qt::QueuedConnection);
}

// ---- Password login ----

void VCLogin::click_login()
{
    // A second click (a double click) while the login is on its way sends nothing more.
    if (m_loggingIn)
        return;
    // The field typed in last gets the focus back when the login does not happen.
    m_typedIn = m_pass->hasFocus() ? m_pass : m_uname->hasFocus() ? m_uname : nullptr;
    // The keyboard goes away before the fields are read or any error or toast is shown.
    hideKB();
    const QString userName = m_uname->text();
    const QString password = m_pass->text();
    // Both error texts are set on every click and cleared when their field is filled. With an
    // empty user name and a typed password, only the user-name field shows an error.
    m_uname->setErrorText(userName.isEmpty()
                              ? QStringLiteral("%1 را وارد کنید").arg(m_strUserNameLabel)
                              : QString());
    m_pass->setErrorText(password.isEmpty() ? QStringLiteral("رمز عبور را وارد کنید") : QString());
    if (userName.isEmpty() || password.isEmpty()) {
        keepTyping();
        return;
    }

    // This path sets no spinner and does not go through loginReplied.
    if (ModulesManager::proRegisterEnabled()) {
        // The module's login shows the shop's message itself, and no spinner.
        m_loggingIn = true;
        ProfLogin::login(this, userName, password, [this](bool loggedIn) {
            // The flag is cleared before onLogedin or keepTyping, so a failed login can be tried
            // again.
            m_loggingIn = false;
            if (loggedIn)
                onLogedin();
            else
                keepTyping();
        });
        return;
    }
    m_loggingIn = true;
    m_loading->startAnimating();
    // Two callbacks: the reply goes to loginReplied, which stops the spinner itself; on a failed
    // request only the spinner is stopped and the focus restored.
    PasswordLogin::send(
        this, userName, password,
        [this](const PasswordLogin::Result &result) {
            m_loggingIn = false;
            loginReplied(result);
        },
        [this] {
            m_loggingIn = false;
            stopLoading();
            keepTyping();
        });
}

void VCLogin::keepTyping()
{
    // m_typedIn is a QPointer, so a deleted field reads as null; a hidden field is skipped too.
    if (m_typedIn && m_typedIn->isVisible())
        m_typedIn->setFocus(Qt::OtherFocusReason);
}

void VCLogin::loginReplied(const PasswordLogin::Result &result)
{
    // The spinner stops first, so every outcome leaves the screen idle.
    stopLoading();
    if (result.outcome != PasswordLogin::Outcome::LoggedIn) {
        // What is wrong with the fields is said over them only: a customer who has gone on to
        // another screen (the registration) would read it as said of that screen's fields.
        if (isAppeared())
            toast(PasswordLogin::failureText(result, m_strUserNameLabel));
        keepTyping();
        return;
    }
    toast(QStringLiteral("وارد شدید"));
    onLogedin();
}

void VCLogin::onLogedin()
{
    // Set on the first call, so a queued already-logged-in call and a login reply that arrive
    // together leave only once.
    if (m_leaving)
        return;
    m_leaving = true;
    // m_myVC is a QPointer: with no main screen handed over, or with one that is gone, the app
    // restarts from the splash instead.
    if (m_myVC) {
        leave();
    } else {
        AppSetting().resetAppToSplash(this);
    }
}

// ---- Forgotten password ----

void VCLogin::click_forget()
{
    hideKB();
    const QString userName = m_uname->text();
    // The forgotten-password request needs a user name; a missing one gets a toast, not a field
    // error.
    if (userName.isEmpty()) {
        toast(QStringLiteral("%1 را وارد کنید").arg(m_strUserNameLabel));
        return;
    }
    if (ModulesManager::proRegisterEnabled()) {
        // The module's request is handed the spinner to run itself.
        ProfForgetPassword::newPassword(this, userName, m_loading);
        return;
    }
    m_loading->startAnimating();
    // The reply is read as plain text; a failed request only stops the spinner, with no toast from
    // here.
    ShopRequest::get(this, LInkMaker().getForgetPass(userName))
        .expect(ReplyKind::text())
        .send([this](const ShopReply &reply) { forgetReplied(reply.text); },
              [this](const ShopFailure &) { stopLoading(); });
}

void VCLogin::forgetReplied(const QString &text)
{
    stopLoading();
    // Only the exact text "1" counts as success; any other reply is treated as a refused user
    // name.
    if (text == QLatin1String("1"))
        toast(QStringLiteral("رمز عبور شما بازیابی شد"));
    else if (isAppeared()) // as for a refused login
        toast(QStringLiteral("%1 اشتباه است").arg(m_strUserNameLabel));
}

// ---- Register ----

void VCLogin::click_register()
{
    if (ModulesManager::proRegisterEnabled()) {
        platform::ViewController *vc = platform::Storyboard::named(QStringLiteral("Main"))
                                           .instantiate(QStringLiteral("VCProfRegister"));
        // A view controller that cannot be pushed has no owner, so it is deleted here; deleting a
        // null pointer does nothing.
        if (!vc || !navigationController()) {
            delete vc;
            return;
        }
        // If the storyboard returns another class, it is still pushed, just without the main
        // screen or the edit mode set.
        if (auto *form = qobject_cast<VCProfRegister *>(vc)) {
            form->setMyVC(m_myVC);
            form->setIsEditMode(false);
        }
        navigationController()->pushViewController(vc);
        return;
    }
    // The segue goes through prepareForSegue, which hands m_myVC to the plain registration form.
    performSegue(QStringLiteral("goRegister"));
}

void VCLogin::prepareForSegue(const QString &identifier, platform::ViewController *destination,
                              const QVariant &sender)
{
    Q_UNUSED(sender)
    auto *form = qobject_cast<VCRegister *>(destination);
    // Both the class and the identifier must match, so other segues are left alone.
    if (form && identifier == QLatin1String("goRegister"))
        form->setMyVC(m_myVC);
}

// ---- Google ----

void VCLogin::signInWithGoogle()
{
    hideKB();
    // The flag is set before signIn so that the kit's reply to this request is accepted.
    m_awaitingGoogle = true;
    platform::SignInKit::shared().signIn();
}

void VCLogin::didSignIn(const platform::SignInUser &user, const QString &error)
{
    if (!m_awaitingGoogle)
        return; // another screen's sign-in
    // Cleared at once, so the kit's next reply is ignored unless this screen starts another
    // sign-in.
    m_awaitingGoogle = false;
    // No spinner has started yet, so returning here leaves nothing to stop.
    if (!error.isEmpty())
        return; // the customer gave up, or the kit says why in the log
    m_userGoogle = user;
    const LInkMaker links;
    m_loading->startAnimating();
    // Only the Google ID token is sent; the reply must be an object that has an "error" member.
    ShopRequest::post(this, links.getLoginWithGoogleURL(),
                      links.getLoginWithGoogleParms(user.idToken))
        .expect(ReplyKind::object({QStringLiteral("error")}))
        .send([this, user](const ShopReply &reply) { handleGoogleLogin(reply, user); },
              [this](const ShopFailure &) { stopLoading(); });
}

void VCLogin::handleGoogleLogin(const ShopReply &reply, const platform::SignInUser &user)
{
    stopLoading();
    // The shop marks success with "error" equal to 1.
    const bool accepted = json::integer(reply.json, QStringLiteral("error")) == 1;
    // A refusal that carries a message falls through and, like an acceptance, is handed as reply
    // text to UserSetting::HandelGoogleLoginResult.
    if (!accepted && json::text(reply.json, QStringLiteral("msg")).trimmed().isEmpty()) {
        Toasts::show(kGoogleFailed); // a refusal that says nothing itself
        return;
    }
    // An accepted reply with no usable customer record is logged and treated as a failure.
    if (accepted && !CustomerRecord::of(json::member(reply.json, QStringLiteral("customer")))) {
        Log::write(QStringLiteral("The Google login reply has no customer record"));
        Toasts::show(kGoogleFailed);
        return;
    }
    UserSetting userSetting;
    // When UserSetting does not accept the reply, the customer stays on this screen.
    if (!userSetting.HandelGoogleLoginResult(reply.text, user.email, user.userID))
        return;
    // The Google picture is stored at a size of 512.
    if (user.hasImage())
        userSetting.setAvatar(user.imageURL(512));
    // This path calls leave directly, so it goes back whether or not m_myVC was handed over.
    m_leaving = true;
    leave();
}

void VCLogin::stopLoading()
{
    m_loading->stopAnimating();
}
