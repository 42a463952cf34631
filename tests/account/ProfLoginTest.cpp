// The login screen with the detailed registration module: the module's login, its password
// recovery and the user-name label that the registration form names.
#include "AccountFixture.h"

#include <core/PrefSetting.h>
#include <core/SettingProfRegister.h>

#include <platform/Snackbar.h>

#include <QUrlQuery>

using accounttest::AccountTest;
using testsupport::waitUntil;

namespace {

// Before each test, turns the detailed registration module on and stores a registration form with
// SMS on.
class ProfLoginTest : public AccountTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has already started the app at the main page, so these settings are in
        // place before any login screen opens.
        AccountTest::SetUp();
        addBuildSettings({{"MODULES", QJsonObject{{"velmora_prof_register", true}}}});
        storeForm(true);
    }
    // Stores, under "register_form", a form with a single text field "user_login" and an SMS block
    // that switches SMS on or off for that field. The field's title is what the login screen shows
    // as its user-name label.
    static void storeForm(bool sms)
    {
        PrefSetting().WriteKey(
            "register_form",
            QString::fromUtf8(
                QJsonDocument(QJsonObject{{"register_form",
                                           QJsonArray{QJsonObject{{"type", "text"},
                                                                  {"name", "user_login"},
                                                                  {"title", "شماره موبایل"}}}},
                                          {"dravik_sms", QJsonObject{{"enable", sms ? 1 : 0},
                                                                     {"field", "user_login"}}}})
                    .toJson()));
    }
    // A customer registered through the module, with a meta value of the form.
    void registerCustomer()
    {
        // Sends "in=" and the percent-encoded compact JSON, as the module's endpoints take it; the
        // replies are not read.
        auto post = [this](const char *path, const QJsonObject &in) {
            shopClient().Post(
                path,
                "in=" + QUrl::toPercentEncoding(QJsonDocument(in).toJson(QJsonDocument::Compact))
                            .toStdString(),
                "application/x-www-form-urlencoded");
        };
        // The first post asks for a code. The second sends back the code taken from the shop's SMS
        // outbox, and only then is the customer registered.
        post("/dravik/register_sms", {{"mobile", "09121112233"}});
        // The code sent, typed back as a customer does.
        post("/dravik/register_sms",
             {{"mobile", "09121112233"}, {"code", sentCode("09121112233")}});
        // The password holds "&" and "+", which would break the form body or turn into a space if
        // not encoded; test 855 checks that it arrives whole.
        post("/dravik?register", {{"user_login", "09121112233"},
                                  {"user_pass", "a&b+c"},
                                  {"user_email", "sara@shop.example"},
                                  {"billing_phone", "09121112233"},
                                  {"national_id", "0012"}});
    }
};

} // namespace

TEST_F(ProfLoginTest, TheFormsTitleNamesTheUserNameField)
{
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    // The label and the placeholder both come from the stored form's title.
    EXPECT_EQ(login->strUserNameLabel(), "شماره موبایل");
    EXPECT_EQ(login->MFtxt_uname()->placeholderText(), "شماره موبایل");
    tap(login->btn_login());
    // The refusal of the empty login names the field by that same label.
    EXPECT_EQ(login->MFtxt_uname()->errorText(), "شماره موبایل را وارد کنید");
}

TEST_F(ProfLoginTest, TheModuleLoginStoresTheCustomerAndTheirMetaAndShowsTheShopsMessage)
{
    registerCustomer();
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);

    platform::ToastRecorder toasts;
    // The wrong password comes first, so the refusal and the lack of a stored login are checked
    // before the real login.
    type(login->MFtxt_uname(), "09121112233");
    type(login->MFtxt_pass(), "wrong");
    tap(login->btn_login());
    // Read straight after the tap, while the request is still on its way.
    EXPECT_FALSE(login->loading()->isAnimating()); // the module login shows no spinner
    ASSERT_TRUE(waitUntil([&] { return toastTexts(toasts).contains("رمز عبور اشتباه است"); }));
    EXPECT_FALSE(UserSetting().hasLogin());

    // type selects all first, so this replaces the wrong password.
    type(login->MFtxt_pass(), "a&b+c");
    tap(login->btn_login());
    ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
    EXPECT_TRUE(toastTexts(toasts).contains("خوش آمدید"));
    EXPECT_EQ(UserSetting().getPassword(), "a&b+c");
    // The meta value given at registration is stored with the login under "usermeta".
    EXPECT_EQ(PrefSetting().ReadDicKey("usermeta")->value("national_id"), "0012");
    EXPECT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // The last request the login sent, read from the shop's record of requests.
    const auto requests = shop().server().requestsTo("/dravik/login_register_form");
    ASSERT_FALSE(requests.empty());
    // The "in" value, decoded once, must be this exact compact JSON, with the password's "&" and
    // "+" intact.
    EXPECT_EQ(QUrlQuery(QString::fromStdString(requests.back().body))
                  .queryItemValue("in", QUrl::FullyDecoded),
              R"({"password":"a&b+c","user_name":"09121112233"})");
}

TEST_F(ProfLoginTest, PasswordRecoveryGoesBySmsOrByEmailAsTheFormSays)
{
    registerCustomer();
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    platform::ToastRecorder toasts;
    type(login->MFtxt_uname(), "09121112233");
    // With SMS on in the stored form, recovery goes through the SMS endpoint, and exactly one
    // request reaches it.
    tap(login->btn_forget());
    ASSERT_TRUE(
        waitUntil([&] { return toastTexts(toasts).contains("تغییر رمز برای شما پیامک شد"); }));
    EXPECT_EQ(shop().requestCount("/dravik/generate_password"), 1);

    type(login->MFtxt_uname(), "nobody");
    tap(login->btn_forget());
    ASSERT_TRUE(waitUntil([&] { return toastTexts(toasts).contains("نام کاربری وجود ندارد"); }));

    // Rewrites the stored form with SMS off, so the same button now takes the email way.
    storeForm(false);
    type(login->MFtxt_uname(), "sara@shop.example");
    tap(login->btn_forget());
    ASSERT_TRUE(waitUntil([&] { return toastTexts(toasts).contains("رمز عبور جدید ایمیل شد"); }));
    EXPECT_EQ(shop().requestCount("tovu_forget"), 1);
    // The spinner must stop once the answer is in.
    EXPECT_TRUE(waitIdle(login->loading()));
}

// The answer says yes and carries meta but an empty customer record, and that must count as a
// failed login.
TEST_F(ProfLoginTest, AYesWithoutACustomerRecordIsAFailedLogin)
{
    registerCustomer();
    // (The shop takes the login's address with one slash or two.)
    for (const char *endpoint : {"/dravik/login_register_form", "//dravik/login_register_form"})
        answerWith(endpoint,
                   R"({"error":1,"msg":"خوش آمدید","customer":{},"meta":{"national_id":"0012"}})");
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    platform::ToastRecorder toasts;
    type(login->MFtxt_uname(), "09121112233");
    type(login->MFtxt_pass(), "a&b+c");
    tap(login->btn_login());
    // Waits for the first toast, then expects exactly that one toast and no others.
    ASSERT_TRUE(waitUntil([&] { return !toasts.entries().empty(); }));
    EXPECT_EQ(toastTexts(toasts), QStringList{"ورود انجام نشد. لطفا دوباره تلاش کنید"});
    EXPECT_FALSE(UserSetting().hasLogin());
    // The meta in the answer is not stored either.
    EXPECT_FALSE(PrefSetting().ReadDicKey("usermeta").has_value());
    // The login screen stays open.
    EXPECT_EQ(topScreen<VCLogin>(), login);
}

TEST_F(ProfLoginTest, AModuleLoginThatDoesNotGetThroughAsksToCheckTheConnection)
{
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    const QString checkConnection = "مشکلی پیش آمده است اتصال اینترنت را چک کنید";
    const struct
    {
        // Applied to both forms of the login's path.
        demoshop::Fault fault;
        // The snackbar text expected first for this fault.
        const char *snackbar;
        // Only failures in getting through ask to check the connection; an unreadable body does
        // not.
        bool toldToCheckConnection;
    } cases[] = {
        {demoshop::Fault{0, 0, true, std::nullopt}, "خطای اتصال", true},
        {demoshop::Fault{0, 500, false, std::nullopt}, "کد:500", true},
        {demoshop::Fault{0, 0, false, "<html>error</html>"}, "پاسخ فروشگاه خوانا نبود", false},
    };
    for (const auto &c : cases) {
        for (const char *endpoint :
             {"/dravik/login_register_form", "//dravik/login_register_form"})
            shop().server().setFault(endpoint, c.fault);
        // Fresh recorders in each pass, so entries()[0] belongs to this case.
        platform::SnackbarRecorder snackbars;
        platform::ToastRecorder toasts;
        type(login->MFtxt_uname(), "09121112233");
        type(login->MFtxt_pass(), "secret");
        tap(login->btn_login());
        ASSERT_TRUE(waitUntil([&] { return !snackbars.entries().empty(); })) << c.snackbar;
        EXPECT_EQ(snackbars.entries()[0].text, c.snackbar);
        EXPECT_EQ(toastTexts(toasts).contains(checkConnection), c.toldToCheckConnection)
            << c.snackbar;
        EXPECT_FALSE(UserSetting().hasLogin());
        // A failed login keeps what the customer typed.
        EXPECT_EQ(login->MFtxt_pass()->text(), "secret");
        // Clears the faults so the next case starts with only its own fault and the test ends with
        // none.
        shop().server().clearFaults();
    }
}
