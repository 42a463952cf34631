// The login screen as a customer uses it, against the demo shop.
#include "AccountFixture.h"

#include <core/Json.h>
#include <core/PrefSetting.h>

#include <platform/Snackbar.h>
#include <platform/SystemOpener.h>

#include <QUrlQuery>

using accounttest::AccountTest;
using testsupport::waitUntil;

namespace {

// Fixture shared with the Google tests below; logIn captures the spinner before the tap so
// waitIdle still works if the screen goes away on success.
class VCLoginTest : public AccountTest
{
protected:
    // Types the credentials and taps the login button; waits for the spinner to stop.
    void logIn(VCLogin *login, const QString &user, const QString &password)
    {
        const QPointer<platform::Spinner> spinner = login->loading();
        type(login->MFtxt_uname(), user);
        type(login->MFtxt_pass(), password);
        tap(login->btn_login());
        waitIdle(spinner);
    }
};

} // namespace

TEST_F(VCLoginTest, EmptyFieldsShowTheirErrorsAndNothingIsSent)
{
    // Each row gives the typed user and password and the error each field should then show; an
    // empty string means no error.
    const struct
    {
        const char *user;
        const char *password;
        const char *userError;
        const char *passwordError;
    } cases[] = {
        {"", "", "نام کاربری را وارد کنید", "رمز عبور را وارد کنید"},
        {"", "secret", "نام کاربری را وارد کنید", ""},
        {"ali@shop.example", "", "", "رمز عبور را وارد کنید"},
    };
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    for (const auto &c : cases) {
        type(login->MFtxt_uname(), c.user);
        type(login->MFtxt_pass(), c.password);
        tap(login->btn_login());
        EXPECT_EQ(login->MFtxt_uname()->errorText(), c.userError) << c.user << "/" << c.password;
        EXPECT_EQ(login->MFtxt_pass()->errorText(), c.passwordError)
            << c.user << "/" << c.password;
    }
    // None of the rows may send a request, so after a short pump the shop has seen no login and
    // the spinner never started.
    testsupport::pump(50);
    EXPECT_EQ(shop().requestCount("GET_login"), 0);
    EXPECT_FALSE(login->loading()->isAnimating());
}

TEST_F(VCLoginTest, EveryRefusalStopsTheSpinnerAndSaysWhy)
{
    registerAtShop("ali@shop.example", "secret");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // The first two refusals come from the real shop, and the last two force a reply. An unknown
    // error code shows the shop's msg when there is one, and the generic failure notice otherwise.
    const struct
    {
        const char *name;
        const char *user;
        const char *password;
        std::optional<std::string> answer;
        const char *notice;
    } cases[] = {
        {"wrong password", "ali@shop.example", "wrong", {}, "رمز عبور اشتباه است"},
        {"unknown user", "reza@shop.example", "secret", {}, "نام کاربری اشتباه است"},
        {"other code with a message", "ali@shop.example", "secret",
         R"({"error":4,"msg":"حساب شما مسدود است"})", "حساب شما مسدود است"},
        {"other code without one", "ali@shop.example", "secret", R"({"error":0})",
         "ورود انجام نشد. لطفا دوباره تلاش کنید"},
    };
    for (const auto &c : cases) {
        if (c.answer)
            answerWith("GET_login", c.answer);
        platform::ToastRecorder toasts;
        logIn(login, c.user, c.password);
        EXPECT_EQ(toastTexts(toasts), QStringList{c.notice}) << c.name;
        EXPECT_FALSE(UserSetting().hasLogin()) << c.name;
        EXPECT_EQ(topScreen<VCLogin>(), login) << c.name;
        // Drops the forced reply so it does not answer the next row.
        shop().server().clearFaults();
    }
}

TEST_F(VCLoginTest, AfterALoginSubmittedWithEnterFailsTypingGoesOnInThePasswordField)
{
    registerAtShop("ali@shop.example", "secret");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    const struct
    {
        const char *name;
        // With no fault the real shop refuses the wrong password; the second row's fault stands
        // for a dropped connection.
        std::optional<demoshop::Fault> fault;
    } cases[] = {
        {"refused", std::nullopt},
        {"connection lost", demoshop::Fault{0, 0, true, std::nullopt}},
    };
    QWindow *loginWindow = login->window()->windowHandle();
    for (const auto &c : cases) {
        if (c.fault)
            shop().server().setFault("GET_login", *c.fault);
        type(login->MFtxt_uname(), "ali@shop.example");
        type(login->MFtxt_pass(), "wrong");
        // Counted before Enter so the wait below sees the request that this key press sent.
        const int sent = shop().requestCount("GET_login");
        QTest::keyClick(loginWindow, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return shop().requestCount("GET_login") > sent; })) << c.name;
        ASSERT_TRUE(waitIdle(login->loading())) << c.name;
        // A short pump lets the screen settle its focus after the spinner stops.
        testsupport::pump(20);
        EXPECT_TRUE(login->MFtxt_pass()->hasFocus()) << c.name;
        // With focus and caret back at the end of the password, Backspace removes the final g of
        // "wrong" and x then gives "wronx".
        QTest::keyClick(loginWindow, Qt::Key_Backspace);
        QTest::keyClick(loginWindow, 'x');
        EXPECT_EQ(login->MFtxt_pass()->text(), "wronx") << c.name;
        EXPECT_FALSE(UserSetting().hasLogin()) << c.name;
        shop().server().clearFaults();
    }
}

TEST_F(VCLoginTest, ALostConnectionOrAnUnreadableReplyIsSaidOnceAndKeepsWhatWasTyped)
{
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // Both failures are reported once as a snackbar, never as a toast, and the typed credentials
    // survive.
    const struct
    {
        demoshop::Fault fault;
        const char *said;
    } cases[] = {
        {demoshop::Fault{0, 0, true, std::nullopt}, "خطای اتصال"},
        {demoshop::Fault{0, 0, false, "<html>error</html>"}, "پاسخ فروشگاه خوانا نبود"},
    };
    for (const auto &c : cases) {
        shop().server().setFault("GET_login", c.fault);
        platform::SnackbarRecorder snackbars;
        platform::ToastRecorder toasts;
        logIn(login, "ali@shop.example", "secret");
        EXPECT_FALSE(login->loading()->isAnimating());
        ASSERT_EQ(snackbars.entries().size(), 1u) << c.said;
        EXPECT_EQ(snackbars.entries()[0].text, c.said);
        EXPECT_TRUE(toasts.entries().empty()) << c.said;
        EXPECT_FALSE(UserSetting().hasLogin());
        EXPECT_EQ(login->MFtxt_uname()->text(), "ali@shop.example");
        EXPECT_EQ(login->MFtxt_pass()->text(), "secret");
    }
}

TEST_F(VCLoginTest, AYesWithoutACustomerRecordIsAFailedLoginAndStoresNothing)
{
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // Each reply says yes with error 1 but carries no usable customer: missing, null, a list, a
    // string, an empty object, an id of 0, or a non-numeric id.
    const char *replies[] = {
        R"({"error":1,"msg":"خوش آمدید"})",
        R"({"error":1,"customer":null})",
        R"({"error":1,"customer":[]})",
        R"({"error":1,"customer":"ali@shop.example"})",
        R"({"error":1,"customer":{}})",
        R"({"error":1,"customer":{"id":0,"email":"ali@shop.example"}})",
        R"({"error":1,"customer":{"id":"ali","email":"ali@shop.example"}})",
    };
    // Read before the loop so each row can check that a failed login stored no password.
    const QString passwordBefore = UserSetting().storedPassword();
    for (const char *reply : replies) {
        answerWith("GET_login", reply);
        platform::ToastRecorder toasts;
        logIn(login, "ali@shop.example", "secret");
        EXPECT_EQ(toastTexts(toasts), QStringList{"ورود انجام نشد. لطفا دوباره تلاش کنید"})
            << reply;
        const UserSetting user;
        EXPECT_FALSE(user.hasLogin()) << reply;
        EXPECT_FALSE(user.getCustomer().has_value()) << reply;
        EXPECT_EQ(user.storedPassword(), passwordBefore) << reply;
        EXPECT_EQ(topScreen<VCLogin>(), login) << reply;
    }
}

TEST_F(VCLoginTest, ALoginFromTheMainPageIsAnnouncedOnceAndGoesBackToIt)
{
    // The + and & in the password are special in form encoding; the stored password must still
    // equal what was typed.
    registerAtShop("ali@shop.example", "p+a&ss", "علی");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    platform::ToastRecorder toasts;
    // Records login announcements from here on; one login must give exactly one.
    accounttest::LoginNotices notices;

    logIn(login, "ali@shop.example", "p+a&ss");

    EXPECT_TRUE(toastTexts(toasts).contains("وارد شدید"));
    const UserSetting user;
    EXPECT_TRUE(user.hasLogin());
    EXPECT_EQ(user.getUsername(), "ali@shop.example");
    EXPECT_EQ(user.getPassword(), "p+a&ss");
    EXPECT_EQ(json::text(*user.getCustomer(), "email"), "ali@shop.example");
    ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // The side menus follow the announcement.
    EXPECT_EQ(notices.settled(), 1);
}

TEST_F(VCLoginTest, ADoubleClickOnTheLoginButtonLogsInOnce)
{
    registerAtShop("ali@shop.example", "secret", "علی");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    answerWith("GET_login", std::nullopt, 300); // both clicks come before the reply
    platform::ToastRecorder toasts;
    accounttest::LoginNotices notices;
    type(login->MFtxt_uname(), "ali@shop.example");
    type(login->MFtxt_pass(), "secret");
    QPushButton *button = login->btn_login();
    // A real double click at the button's centre, mapped into window coordinates, so both presses
    // go through the event system as a user's would.
    QTest::mouseDClick(button->window()->windowHandle(), Qt::LeftButton, {},
                       realinput::inWindow(button, button->rect().center()));
    ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    testsupport::pump(50);
    // One request, one welcome toast and one announcement: the second click did nothing.
    EXPECT_EQ(shop().requestCount("GET_login"), 1);
    EXPECT_EQ(toastTexts(toasts), QStringList{"وارد شدید"});
    EXPECT_EQ(notices.settled(), 1);
}

TEST_F(VCLoginTest, ALoginFromTheBasketStartsTheAppAgainAtTheMainPage)
{
    registerAtShop("ali@shop.example", "secret");
    VCMainPage *before = page();
    VCLogin *login = openLoginFromBasket();
    ASSERT_NE(login, nullptr);
    // Watches the login screen, which is expected to be destroyed when the app restarts at a new
    // main page.
    QPointer<VCLogin> watched(login);

    logIn(login, "ali@shop.example", "secret");

    EXPECT_TRUE(UserSetting().hasLogin());
    // The main page is rebuilt: it is a different object from before, and it is visible.
    ASSERT_TRUE(waitUntil([&] { return page() && page() != before && page()->isAppeared(); }));
    EXPECT_EQ(openedScreen(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return watched.isNull(); }));
    // The login row shows the name the shop holds for the account.
    EXPECT_EQ(loginRow(), "علی رضایی");
}

TEST_F(VCLoginTest, ACustomerWhoIsLoggedInIsSentOnAtOnce)
{
    // The customer is marked logged in locally only; no shop account is needed for the screen to
    // send them on.
    UserSetting().setLogin(true);
    // From the main page: back to it.
    ASSERT_NE(openLoginFromMainPage(), nullptr);
    EXPECT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // Back to the main page alone on the navigation stack.
    EXPECT_EQ(navigation()->viewControllers().size(), 1);

    // From the basket: the app starts again at the main page.
    VCMainPage *before = page();
    openLoginFromBasket();
    EXPECT_TRUE(waitUntil([&] { return page() && page() != before && !openedScreen(); }));
}

TEST_F(VCLoginTest, TheStoredPasswordIsTheOneThatWasSent)
{
    registerAtShop("ali@shop.example", "secret");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // The held-back reply leaves time to change both fields while the request is out.
    answerWith("GET_login", std::nullopt, 400);
    type(login->MFtxt_uname(), "ali@shop.example");
    type(login->MFtxt_pass(), "secret");
    tap(login->btn_login());
    // The customer goes on typing while the reply is on its way.
    type(login->MFtxt_uname(), "someone.else");
    type(login->MFtxt_pass(), "another");
    ASSERT_TRUE(waitIdle(login->loading()));
    const UserSetting user;
    EXPECT_TRUE(user.hasLogin());
    EXPECT_EQ(user.getUsername(), "ali@shop.example");
    // The stored credentials are the ones that were sent, not the ones in the fields when the
    // reply came.
    EXPECT_EQ(user.getPassword(), "secret");
}

TEST_F(VCLoginTest, EachReplyIsReadAsTheReplyToItsOwnRequest)
{
    registerAtShop("ali@shop.example", "secret");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // The login reply is held back, so the forgotten-password reply, sent second, arrives first;
    // the order of the toasts shows each reply was matched to its own request.
    answerWith("GET_login", std::nullopt, 500); // the login's reply comes last
    platform::ToastRecorder toasts;
    type(login->MFtxt_uname(), "ali@shop.example");
    type(login->MFtxt_pass(), "secret");
    tap(login->btn_login());
    tap(login->btn_forget());
    ASSERT_TRUE(waitUntil([&] { return toasts.entries().size() >= 2; }));
    EXPECT_EQ(toastTexts(toasts), (QStringList{"رمز عبور شما بازیابی شد", "وارد شدید"}));
    EXPECT_TRUE(UserSetting().hasLogin());
}

TEST_F(VCLoginTest, AForgottenPasswordCountsAsRecoveredOnlyForExactlyOne)
{
    registerAtShop("ali@shop.example", "secret");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // Only the real shop's own yes counts as recovered: the forced " 1" and "1\n" with a known
    // name are read as an unknown user, and an empty name is refused before anything is sent.
    const struct
    {
        const char *user;
        std::optional<std::string> answer;
        const char *notice;
    } cases[] = {
        {"ali@shop.example", {}, "رمز عبور شما بازیابی شد"},
        {"reza@shop.example", {}, "نام کاربری اشتباه است"},
        {"ali@shop.example", " 1", "نام کاربری اشتباه است"},
        {"ali@shop.example", "1\n", "نام کاربری اشتباه است"},
        {"", {}, "نام کاربری را وارد کنید"},
    };
    for (const auto &c : cases) {
        shop().server().clearFaults();
        if (c.answer)
            answerWith("tovu_forget", c.answer);
        platform::ToastRecorder toasts;
        type(login->MFtxt_uname(), c.user);
        tap(login->btn_forget());
        ASSERT_TRUE(waitUntil([&] { return !toasts.entries().empty(); })) << c.user;
        EXPECT_EQ(toastTexts(toasts), QStringList{c.notice}) << c.user;
        EXPECT_FALSE(login->loading()->isAnimating());
    }
    EXPECT_EQ(shop().requestCount("tovu_forget"), 4); // not for the empty name
}

TEST_F(VCLoginTest, TheRegisterButtonOpensTheRegistrationWithTheMainPage)
{
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->signInButton()->isHidden()); // the Google login module is off
    tap(login->btn_register());
    auto *form = shown<VCRegister>();
    ASSERT_NE(form, nullptr);
    // The form gets the main page as its myVC and opens for a new registration, not for editing.
    EXPECT_EQ(form->myVC(), page());
    EXPECT_FALSE(form->EDIT_MODE());
}

TEST_F(VCLoginTest, AReplyThatComesAfterTheCustomerWentOnToRegisterShowsNoNoticeOverTheForm)
{
    registerAtShop("ali@shop.example", "secret");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // Runs once for a login and once for a forgotten password, each with its reply held back until
    // the registration form is on top.
    const struct
    {
        const char *name;
        QPushButton *button;
        std::string endpoint;
    } cases[] = {
        {"login", login->btn_login(), "GET_login"},
        {"forgotten password", login->btn_forget(), "tovu_forget"},
    };
    for (const auto &c : cases) {
        answerWith(c.endpoint, std::nullopt, 300); // the reply comes once the form is open
        type(login->MFtxt_uname(), "reza@shop.example");
        type(login->MFtxt_pass(), "wrong");
        platform::ToastRecorder toasts;
        tap(c.button);
        ASSERT_TRUE(login->loading()->isAnimating()) << c.name;
        tap(login->btn_register());
        auto *form = shown<VCRegister>();
        ASSERT_NE(form, nullptr) << c.name;
        // The reply has arrived once the spinner stops, and the pump gives any notice time to
        // show.
        ASSERT_TRUE(waitUntil([&] { return !login->loading()->isAnimating(); })) << c.name;
        testsupport::pump(20);
        EXPECT_EQ(toastTexts(toasts), QStringList()) << c.name;
        EXPECT_EQ(topScreen<VCRegister>(), form) << c.name;
        // Back to the login screen with empty fields for the next row.
        login->navigationController()->popViewController();
        ASSERT_TRUE(waitUntil([&] { return topScreen<VCLogin>() == login; })) << c.name;
        login->MFtxt_uname()->clear();
        login->MFtxt_pass()->clear();
        shop().server().clearFaults();
    }
}

// ---- Google ----

namespace {

class GoogleLogin : public VCLoginTest
{
protected:
    void SetUp() override
    {
        VCLoginTest::SetUp();
        // Turns on the Google login module, which the plain login tests leave off and whose button
        // is otherwise hidden.
        useGoogleLogin();
    }
    // Taps the Google button and signs in on the page the browser opens.
    void signInWithGoogle(VCLogin *login, const QString &account = {})
    {
        ASSERT_FALSE(login->signInButton()->isHidden());
        const QPointer<platform::Spinner> spinner = login->loading();
        tap(login->signInButton());
        // Tapping must open exactly one page in the system browser; the recorder keeps the address
        // instead of opening it.
        ASSERT_EQ(opened.entries().size(), 1u);
        // A real HTTP client signs in on that page and follows the redirect back to the sign-in
        // kit's loopback address.
        signin::signInOnOpenedPage(opened, account);
        // The screen hands the account's token to the shop, and leaves when it is accepted.
        ASSERT_TRUE(
            waitUntil([this] { return shop().requestCount("velmora_google_sign_in") == 1; }));
        waitIdle(spinner);
    }

    // Lives as long as the test, so it records every address opened during it.
    platform::OpenedAddressRecorder opened;
};

} // namespace

TEST_F(GoogleLogin, ANewAccountIsMadeAndTheCustomerReturnsWithTheirPicture)
{
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    platform::ToastRecorder toasts;
    accounttest::LoginNotices notices;

    signInWithGoogle(login);

    EXPECT_TRUE(toastTexts(toasts).contains("حساب شما ایجاد گردید"));
    const UserSetting user;
    EXPECT_TRUE(user.hasLogin());
    // Login mode 2 is what this Google sign-in stores, and the password is the same identifier
    // that appears in the picture address below.
    EXPECT_EQ(user.getLoginMode(), 2);
    EXPECT_EQ(user.getUsername(), "sara.ahmadi@gmail.example");
    EXPECT_EQ(user.getPassword(), "104729305518216640001");
    // The picture address is built on the shop's own base address and asks for size 512.
    EXPECT_EQ(user.getAvatar(), shop().baseUrl() + "/oauth/picture/104729305518216640001?sz=512");
    ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    EXPECT_EQ(notices.settled(), 1);
}

TEST_F(GoogleLogin, AnExistingCustomerIsWelcomedBackAndFromTheBasketOnlyTheLoginCloses)
{
    // The account exists before the sign-in, so the shop welcomes it back instead of creating it.
    registerAtShop("reza.karimi@gmail.example", "secret", "رضا");
    VCMainPage *before = page();
    VCLogin *login = openLoginFromBasket();
    ASSERT_NE(login, nullptr);
    platform::ToastRecorder toasts;

    signInWithGoogle(login, "reza.karimi@gmail.example");

    EXPECT_TRUE(toastTexts(toasts).contains("با حساب گوگل وارد شدید"));
    EXPECT_TRUE(UserSetting().hasLogin());
    // Back on the basket, with the same main page below it.
    ASSERT_TRUE(waitUntil([this] { return topScreen<VCLogin>() == nullptr; }));
    // Unlike the password login from the basket, the main page is not rebuilt: the same object
    // stays below and the basket is open.
    EXPECT_EQ(page(), before);
    EXPECT_EQ(openedScreen()->storyboardIdentifier(), "VCBasket");
}

TEST_F(GoogleLogin, ATokenTheShopRefusesLeavesTheCustomerLoggedOutWithTheShopsReason)
{
    // A sign-in service the shop does not know: its own key signs the token.
    demoshop::Server stranger(demoshop::Options{DEMO_SHOP_DATA_DIR, DEMO_SHOP_MEDIA_DIR, "", ""});
    ASSERT_GT(stranger.start(), 0);
    const QString strangerUrl = QString::fromStdString(stranger.baseUrl());
    addBuildSettings({{"SIGNIN_AUTHORIZATION_URL", strangerUrl + "/oauth/authorize"},
                      {"SIGNIN_TOKEN_URL", strangerUrl + "/oauth/token"}});
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    platform::ToastRecorder toasts;

    signInWithGoogle(login);

    EXPECT_EQ(toastTexts(toasts), QStringList{"ورود با حساب گوگل تایید نشد"});
    EXPECT_FALSE(UserSetting().hasLogin());
    EXPECT_FALSE(login->loading()->isAnimating());
    EXPECT_EQ(topScreen<VCLogin>(), login);
    stranger.stop();
}

TEST_F(GoogleLogin, AYesWithoutACustomerRecordLeavesTheCustomerLoggedOut)
{
    // The forced reply says yes with a new-registration flag, but it has an empty meta and no
    // customer.
    answerWith("velmora_google_sign_in", R"({"error":1,"new_registered":1,"meta":{}})");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    platform::ToastRecorder toasts;

    signInWithGoogle(login);

    EXPECT_EQ(toastTexts(toasts),
              QStringList{"ورود با حساب گوگل انجام نشد. لطفا دوباره تلاش کنید"});
    EXPECT_FALSE(UserSetting().hasLogin());
    // Login mode stays 0, as for a customer who never signed in.
    EXPECT_EQ(UserSetting().getLoginMode(), 0);
    EXPECT_EQ(topScreen<VCLogin>(), login);
}
