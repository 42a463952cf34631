// Registration and profile edit through the form the shop defines, as a customer uses them,
// against the demo shop: the SMS check of the mobile number, the answers sent, the login after.
#include "AccountFixture.h"

#include <account/VCGetInvaitorCode.h>
#include <account/VCProfRegister.h>
#include <views/forms/FeSingleSelect.h>
#include <views/forms/FeText.h>

#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <core/PrefSetting.h>
#include <core/SettingProfRegister.h>

#include <platform/AlertView.h>
#include <platform/Snackbar.h>

#include <QLineEdit>
#include <QListWidget>
#include <QUrlQuery>

using accounttest::AccountTest;
using testsupport::waitUntil;

namespace {

// Every test here runs with the velmora_prof_register module switched on. SetUp then refetches the
// shop's registration settings and waits until they report SMS as enabled. A submit that came
// before that point could skip the mobile code dialog, and every test below expects that dialog.
class VCProfRegisterTest : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        addBuildSettings({{"MODULES", QJsonObject{{"velmora_prof_register", true}}}});
        SettingProfRegister::updateFrom();
        // The settings arrive some time after updateFrom returns, so the wait is asserted here
        // rather than assumed; a fatal failure in SetUp stops the test before its body runs.
        ASSERT_TRUE(waitUntil([] { return SettingProfRegister().smsEnabled(); }));
    }

    // This opens the screen through the main page's register action and returns it once it is
    // shown. Every test asserts the result, so a screen that never appears stops the test there.
    VCProfRegister *openRegistration()
    {
        page()->goRegister();
        return shown<VCProfRegister>();
    }

    // This gives null when the form has no element of that name or when the element is not a text
    // element, because qobject_cast of a null or mismatched pointer is null.
    static FeText *textView(VCProfRegister *screen, const QString &name)
    {
        return qobject_cast<FeText *>(screen->form().viewNamed(name));
    }
    // This picks the first row of a single-select element as a customer does: it taps the text to
    // open the picker, clicks the centre of row 0 with real input, then presses Done. An ASSERT
    // here only leaves this helper, and the calling test goes on.
    static void pickFirst(VCProfRegister *screen, const QString &name)
    {
        auto *view = qobject_cast<FeSingleSelect *>(screen->form().viewNamed(name));
        ASSERT_NE(view, nullptr);
        tap(view->txtText());
        DownPicker *picker = view->sPicker();
        ASSERT_TRUE(picker->isOpen());
        QListWidget *wheel = picker->pickerView();
        realinput::click(wheel->viewport(), wheel->visualItemRect(wheel->item(0)).center());
        tap(picker->doneButton());
    }
    // The e-mail is left empty on purpose, and the first test checks what is sent in its place.
    // The password holds "&" and "+", which form encoding would split or turn into a space if the
    // "in" field were not percent-encoded. The first test checks that it arrives unchanged.
    static void fill(VCProfRegister *screen, const QString &mobile)
    {
        type(textView(screen, "user_login")->txtText(), "sara");
        type(textView(screen, "user_pass")->txtText(), "p&ss+1");
        type(textView(screen, "first_name")->txtText(), "سارا");
        type(textView(screen, "last_name")->txtText(), "احمدی");
        type(textView(screen, "billing_phone")->txtText(), mobile);
        pickFirst(screen, "billing_state");
    }

    // The code dialog once it is up.
    static platform::AlertView *codeDialog()
    {
        // The result of the wait is not checked here. After a timeout the return is null, and it
        // is caught by the caller's ASSERT_NE or by answerDialog.
        waitUntil([] { return platform::AlertView::current() != nullptr; });
        return platform::AlertView::current();
    }
    // The field gets focus first so that the real key events reach it. The confirm button is found
    // by its label, so if that text changes, this ends in a non-fatal "no confirm button" failure
    // and the test goes on.
    static void answerDialog(platform::AlertView *dialog, const QString &code)
    {
        ASSERT_NE(dialog, nullptr);
        auto *field = dialog->findChild<QLineEdit *>();
        ASSERT_NE(field, nullptr);
        field->setFocus();
        realinput::type(field, code);
        for (auto *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == "تایید") {
                tap(button);
                return;
            }
        }
        ADD_FAILURE() << "no confirm button";
    }
    // SMS codes the shop was asked to send (not the typed codes sent back for checking).
    int smsSent()
    {
        // Each request's "in" JSON is read. A request that carries "code" checks a typed code, and
        // one without it asks for an SMS. For example, the third test's two direct posts add 1
        // (the mobile-only one), and the screen's first submit adds 1 more, which makes 2.
        int count = 0;
        for (const auto &request : shop().server().requestsTo("/dravik/register_sms")) {
            const QString in = QUrlQuery(QString::fromStdString(request.body))
                                   .queryItemValue("in", QUrl::FullyDecoded);
            count += QJsonDocument::fromJson(in.toUtf8()).object().contains("code") ? 0 : 1;
        }
        return count;
    }
    // Registrations and profile edits that reached the shop.
    int formPosts()
    {
        // Only requests whose endpoint is exactly "/dravik" are counted, so requests to longer
        // paths such as /dravik/register_sms or /dravik/make_icode are kept out.
        int count = 0;
        for (const auto &request : shop().server().requestsTo("/dravik"))
            count += request.endpoint == "/dravik" ? 1 : 0;
        return count;
    }
    // This walks back from the newest request to the first one with exactly this endpoint, and
    // decodes its form-encoded "in" field as JSON. It returns an empty object when there is no
    // such request, or when the field is not a JSON object.
    QJsonObject lastIn(const std::string &endpoint)
    {
        const auto requests = shop().server().requestsTo(endpoint);
        auto last = requests.rbegin();
        while (last != requests.rend() && last->endpoint != endpoint)
            ++last;
        if (last == requests.rend())
            return {};
        const QString in =
            QUrlQuery(QString::fromStdString(last->body)).queryItemValue("in", QUrl::FullyDecoded);
        return QJsonDocument::fromJson(in.toUtf8()).object();
    }
};

} // namespace

TEST_F(VCProfRegisterTest, ARegistrationConfirmsTheMobileNumberThenLogsTheCustomerIn)
{
    // The recorder is made before the screen opens, so it counts every login notice for the whole
    // test.
    accounttest::LoginNotices notices;
    VCProfRegister *screen = openRegistration();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->btnSubmit()->text(), "ثبت نام");
    EXPECT_EQ(screen->title(), "ثبت نام");
    // Elements the registration does not show are kept and sent; unknown kinds are not.
    EXPECT_FALSE(screen->form().viewNamed("source")->isVisible());
    EXPECT_EQ(screen->form().viewNamed("newsletter"), nullptr);

    fill(screen, "09121112233");
    // Made just before submit, so only the toasts of the submit and the code checks are recorded.
    platform::ToastRecorder toasts;
    tap(screen->btnSubmit());
    platform::AlertView *dialog = codeDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(lastIn("/dravik/register_sms"), QJsonObject({{"mobile", "09121112233"}}));
    // The first submit only asks for an SMS for the typed mobile, and the form is not posted until
    // a code is confirmed.
    EXPECT_EQ(formPosts(), 0);

    // A wrong code (the shop checks it): the dialog again for the same code, and no new SMS.
    answerDialog(dialog, "1");
    ASSERT_TRUE(waitUntil([&] { return toastTexts(toasts).contains("کد اشتباه است"); }));
    dialog = codeDialog();
    ASSERT_NE(dialog, nullptr);
    // The wrong code went to the shop with "code" in it, so smsSent still counts only the first
    // request.
    EXPECT_EQ(smsSent(), 1);

    answerDialog(dialog, sentCode("09121112233"));
    ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
    EXPECT_TRUE(toastTexts(toasts).contains("کد صحیح است"));
    EXPECT_TRUE(toastTexts(toasts).contains("حساب کاربری شما با موفقیت ساخته شد"));
    const QJsonObject sent = lastIn("/dravik");
    EXPECT_EQ(sent.value("user_login"), "sara");
    // The "&" and "+" survived the form encoding on the way to the shop.
    EXPECT_EQ(sent.value("user_pass"), "p&ss+1");
    EXPECT_EQ(sent.value("source"), "اپلیکیشن");
    EXPECT_EQ(sent.value("billing_state"), AppSetting().getStatesNames().value(0));
    // No map was touched, so this is the value the form's map element sends without any input.
    EXPECT_EQ(sent.value("home_location"), "35.699700,51.337000");
    // The e-mail left empty falls back to a valid address.
    EXPECT_TRUE(AppSetting::IsValidEmail(sent.value("user_email").toString()))
        << sent.value("user_email").toString().toStdString();
    // The confirmed mobile is also kept in the local usermeta record.
    EXPECT_EQ(PrefSetting().ReadDicKey("usermeta")->value("billing_phone"), "09121112233");
    // The registration screen closes by itself once the customer is logged in.
    EXPECT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // Announced once, for the side menus to show who is logged in now.
    EXPECT_EQ(notices.settled(), 1);
}

TEST_F(VCProfRegisterTest, WithInviteCodesOnTheNewCustomerGetsACodeAndIsAskedForTheInviter)
{
    // MODULES is given whole here, with velmora_prof_register listed again next to the invite
    // module.
    addBuildSettings({{"MODULES", QJsonObject{{"velmora_prof_register", true},
                                              {"velmora_user_invite", true}}}});
    VCProfRegister *screen = openRegistration();
    ASSERT_NE(screen, nullptr);
    accounttest::LoginNotices notices;
    fill(screen, "09124445566");
    tap(screen->btnSubmit());
    platform::AlertView *dialog = codeDialog();
    answerDialog(dialog, sentCode("09124445566"));
    ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
    EXPECT_TRUE(waitUntil([this] { return topScreen<VCGetInvaitorCode>() != nullptr; }));
    // Exactly one request for a new invite code is made, for the customer just registered.
    EXPECT_TRUE(waitUntil([this] { return shop().requestCount("/dravik/make_icode") == 1; }));
    EXPECT_EQ(notices.settled(), 1);

    // The way back leads to the main page, where the registration began, not to the sent form.
    EXPECT_EQ(navigation()->viewControllers().size(), 2);
    goBack(accounttest::Back::EscapeKey);
    ASSERT_TRUE(waitUntil([this] { return navigation()->topViewController() == page(); }));
    // The short pump lets any late navigation happen before the stack is checked, so a stray push
    // would show up in the comparison below.
    testsupport::pump(50);
    EXPECT_EQ(navigation()->viewControllers(), QList<platform::ViewController *>{page()});
}

TEST_F(VCProfRegisterTest, TheCheckHoldsOnlyForTheNumberThatWasConfirmed)
{
    VCProfRegister *screen = openRegistration();
    ASSERT_NE(screen, nullptr);
    fill(screen, "09121112233");
    // The shop refuses the registration itself (the user name is taken), so the screen stays.
    const auto post = [this](const char *path, const QJsonObject &in) {
        // This builds the body the way the app sends it: one form field "in" holding compact JSON,
        // percent-encoded.
        shopClient().Post(
            path,
            "in=" + QUrl::toPercentEncoding(QJsonDocument(in).toJson(QJsonDocument::Compact))
                        .toStdString(),
            "application/x-www-form-urlencoded");
    };
    post("/dravik/register_sms", {{"mobile", "09120000000"}});
    // The code sent, typed back as a customer does.
    post("/dravik/register_sms", {{"mobile", "09120000000"}, {"code", sentCode("09120000000")}});
    post("/dravik?register", {{"user_login", "sara"},
                              {"user_pass", "x"},
                              {"user_email", "s@a.ir"},
                              {"billing_phone", "09120000000"}});
    // Counted after the direct posts, so the checks below count only what the screen sends.
    const int before = formPosts();
    tap(screen->btnSubmit());
    platform::AlertView *dialog = codeDialog();
    answerDialog(dialog, sentCode("09121112233"));
    ASSERT_TRUE(waitUntil([&] { return formPosts() == before + 1; }));
    ASSERT_TRUE(waitIdle(screen->loading()));
    // The number stays recorded as confirmed even though the shop refused the registration.
    EXPECT_EQ(screen->verifiedMobile(), "09121112233");

    // Submitting again with the same number sends no new SMS...
    tap(screen->btnSubmit());
    ASSERT_TRUE(waitUntil([&] { return formPosts() == before + 2; }));
    // 2 = the direct mobile-only request, plus the screen's first submit; the second submit added
    // none.
    EXPECT_EQ(smsSent(), 2);
    ASSERT_TRUE(waitIdle(screen->loading())); // the shop's answer is in
    // ...but another number is checked anew.
    type(textView(screen, "billing_phone")->txtText(), "09350001122");
    tap(screen->btnSubmit());
    ASSERT_NE(codeDialog(), nullptr);
    EXPECT_EQ(smsSent(), 3);
    EXPECT_EQ(lastIn("/dravik/register_sms"), QJsonObject({{"mobile", "09350001122"}}));
    // The new number is not confirmed yet, so the form is not posted again.
    EXPECT_EQ(formPosts(), before + 2);
}

TEST_F(VCProfRegisterTest, ABrokenSmsReplySaysSoAndSendsNothing)
{
    VCProfRegister *screen = openRegistration();
    ASSERT_NE(screen, nullptr);
    fill(screen, "09121112233");
    // The shop's refusals are told by a toast; a reply that is no JSON by the request's
    // snackbar.
    for (const char *reply : {R"({"result": []})", R"({"result": {"rand": null}})", "oops"}) {
        answerWith("/dravik/register_sms", reply);
        // New recorders on each pass, so a toast or snackbar from the last reply cannot satisfy
        // this pass's wait.
        platform::ToastRecorder toasts;
        platform::SnackbarRecorder snackbars;
        tap(screen->btnSubmit());
        ASSERT_TRUE(waitUntil([&] {
            return toastTexts(toasts).contains(
                       "در ارسال پیامک خطایی رخ داده است لطفا ورودی را چک کنید") ||
                   !snackbars.entries().empty();
        })) << reply;
        // A snackbar is expected only for "oops", the one reply that is not JSON; the other two
        // must give no snackbar.
        EXPECT_EQ(snackbars.entries().empty(), std::string(reply) != "oops") << reply;
        // Waiting for the loading indicator to stop keeps the next pass's tap from landing while
        // this request is still on its way.
        EXPECT_TRUE(waitIdle(screen->loading())) << reply;
        // None of the broken replies opens the code dialog.
        EXPECT_EQ(platform::AlertView::current(), nullptr);
    }
    EXPECT_EQ(formPosts(), 0);
}

TEST_F(VCProfRegisterTest, ProfileEditShowsAndSendsOnlyItsElementsWithTheStoredPassword)
{
    // A customer registered through the form, logged in.
    {
        VCProfRegister *screen = openRegistration();
        ASSERT_NE(screen, nullptr);
        fill(screen, "09121112233");
        // A national id is typed at registration so that the edit screen can be shown to fill it
        // back in.
        type(textView(screen, "national_id")->txtText(), "0012345678");
        tap(screen->btnSubmit());
        platform::AlertView *dialog = codeDialog();
        answerDialog(dialog, sentCode("09121112233"));
        ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
        ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    }
    auto *edit = qobject_cast<VCProfRegister *>(
        platform::Storyboard::named("Main").instantiate("VCProfRegister"));
    // Edit mode is set before the screen is pushed, and the checks below expect the edit title,
    // button and element set.
    edit->setIsEditMode(true);
    navigation()->pushViewController(edit);
    // The pointer is taken again from shown() so the test waits until the pushed screen has
    // appeared.
    edit = shown<VCProfRegister>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->title(), "ویرایش اطلاعات");
    EXPECT_EQ(edit->btnSubmit()->text(), "ویرایش");
    // Registration-only elements such as the login name and the hidden source are not built in
    // edit mode.
    EXPECT_EQ(edit->form().viewNamed("user_login"), nullptr);
    EXPECT_EQ(edit->form().viewNamed("source"), nullptr);
    EXPECT_EQ(textView(edit, "national_id")->getValue(), "0012345678");

    type(textView(edit, "first_name")->txtText(), "سارا جان");
    platform::ToastRecorder toasts;
    tap(edit->btnSubmit());
    ASSERT_TRUE(
        waitUntil([&] { return toastTexts(toasts).contains("حساب کاربری شما ویرایش شد"); }));
    const QJsonObject sent = lastIn("/dravik");
    EXPECT_EQ(sent.value("ID"), QJsonValue(UserSetting().getUserID()));
    // The ID is sent as a JSON number, not as a string.
    EXPECT_TRUE(sent.value("ID").isDouble());
    // The password typed at registration is sent with the edit.
    EXPECT_EQ(sent.value("user_pass"), "p&ss+1");
    EXPECT_FALSE(sent.contains("source"));
    // The edit updates both the stored customer and the local usermeta record.
    EXPECT_EQ(UserSetting().getCustomer()->value("first_name"), "سارا جان");
    EXPECT_EQ(PrefSetting().ReadDicKey("usermeta")->value("first_name"), "سارا جان");
}

TEST_F(VCProfRegisterTest, ACodeTypedInPersianDigitsIsTheCodeThatWasSent)
{
    // This maps each ASCII digit to the Persian digit at U+06F0 plus its value: "4821" becomes
    // U+06F4 U+06F8 U+06F2 U+06F1. It is only ever given digits.
    const auto persian = [](const QString &ascii) {
        QString digits = ascii;
        for (QChar &c : digits)
            c = QChar(char16_t(0x06F0 + (c.unicode() - u'0')));
        return digits;
    };
    // The code checked by the screen itself, and the code the shop keeps and checks.
    for (const bool shopKeepsIt : {false, true}) {
        // Each pass starts logged out, on the main page alone, with the pump letting the pop
        // finish.
        UserSetting().logout();
        navigation()->popToRootViewController();
        testsupport::pump(20);
        if (!shopKeepsIt)
            answerWith("/dravik/register_sms", R"({"result": {"status": true, "rand": 4821}})");
        else
            shop().server().clearFaults();
        VCProfRegister *screen = openRegistration();
        ASSERT_NE(screen, nullptr);
        fill(screen, "09121112233");
        platform::ToastRecorder toasts;
        tap(screen->btnSubmit());
        platform::AlertView *dialog = codeDialog();
        // Faults are cleared once the dialog is up, so the code check and the registration get the
        // shop's own replies.
        shop().server().clearFaults();
        answerDialog(dialog, persian(shopKeepsIt ? sentCode("09121112233") : "4821"));
        EXPECT_TRUE(waitUntil([&] { return toastTexts(toasts).contains("کد صحیح است"); }))
            << shopKeepsIt;
        EXPECT_FALSE(toastTexts(toasts).contains("کد اشتباه است")) << shopKeepsIt;
        // formPosts counts over both passes: 1 after the first pass and 2 after the second.
        EXPECT_TRUE(waitUntil([&] { return formPosts() == (shopKeepsIt ? 2 : 1); }))
            << "the registration follows the confirmed number";
        ASSERT_TRUE(waitIdle(screen->loading()));
    }
}
