// The fixed registration and profile-edit form as a customer fills it, against the demo shop.
#include "AccountFixture.h"

#include <account/VCGetInvaitorCode.h>

#include <core/Navigator.h>
#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <core/Json.h>
#include <core/ParseData.h>

#include <platform/LinearLayout.h>

#include <QListWidget>
#include <QUrlQuery>

using accounttest::AccountTest;
using platform::FloatingTextField;
using testsupport::waitUntil;

namespace {

// The defaults make a registration that passes every check, and each test or case changes only
// what it needs. The phone has 11 digits (the "short phone" case uses 10), and the province is a
// row index into the states wheel.
struct Entry
{
    QString email = "sara@shop.example";
    QString password = "my secret";
    QString repeat = "my secret";
    QString name = "سارا";
    QString family = "احمدی";
    int province = 7; // a row of the province wheel; -1: none
    QString city = "کاشان";
    QString tell = "09121234567";
    QString address = "خیابان امام، کوچه ۳";
    QString postcode = "8715913345";
};

class VCRegisterTest : public AccountTest
{
protected:
    VCRegister *openRegistration()
    {
        page()->goRegister(); // the main page's register action hands nothing over
        return shown<VCRegister>();
    }
    // setLogin only flags the user as logged in. The customer record and password the edit screen
    // reads are stored by each test before it calls this.
    VCRegister *openEdit()
    {
        UserSetting user;
        user.setLogin(true);
        Navigator::current()->openEditProfile(page()); // the account dialog's edit action
        return shown<VCRegister>();
    }

    // Picks the province on the wheel of the province field, as a customer does.
    static void pickProvince(VCRegister *form, int row)
    {
        tap(form->txt_ostan());
        DownPicker *picker = form->statesPicker();
        ASSERT_TRUE(picker->isOpen());
        QListWidget *wheel = picker->pickerView();
        wheel->scrollToItem(wheel->item(row));
        realinput::click(wheel->viewport(), wheel->visualItemRect(wheel->item(row)).center());
        tap(picker->doneButton());
    }
    // In edit mode the e-mail and password fields are not part of the layout, so they are skipped.
    // A province of -1 leaves the province field empty.
    static void fill(VCRegister *form, const Entry &entry)
    {
        if (!form->EDIT_MODE()) {
            type(form->txt_email(), entry.email);
            type(form->txt_pass(), entry.password);
            type(form->txt_pass2(), entry.repeat);
        }
        type(form->txt_name(), entry.name);
        type(form->txt_family(), entry.family);
        if (entry.province >= 0)
            pickProvince(form, entry.province);
        type(form->txt_city(), entry.city);
        type(form->txt_tell(), entry.tell);
        type(form->txt_address(), entry.address);
        type(form->txt_postcode(), entry.postcode);
    }
    // QList::value gives an empty string for a row outside the list instead of failing.
    static QString provinceName(int row) { return AppSetting().getStatesNames().value(row); }
    // The "in" JSON of the last POST to the endpoint, decoded as the shop decodes it.
    QJsonObject lastBody(const std::string &endpoint)
    {
        const auto requests = shop().server().requestsTo(endpoint);
        if (requests.empty())
            return {};
        const QString body = QString::fromStdString(requests.back().body);
        const QString in = QUrlQuery(body).queryItemValue("in", QUrl::FullyDecoded);
        return QJsonDocument::fromJson(in.toUtf8()).object();
    }
};

} // namespace

TEST_F(VCRegisterTest, TheChecksRefuseWhatTheShopCouldNotTakeAndSendNothing)
{
    const struct
    {
        const char *name;
        std::function<void(Entry &)> change;
        // A pointer to the accessor of the field that must show the error, called through ->* in
        // the loop below.
        FloatingTextField *(VCRegister::*field)() const;
        const char *error;
    } cases[] = {
        {"both passwords empty", [](Entry &e) { e.password = e.repeat = ""; },
         &VCRegister::txt_pass, "رمز عبور یکسان نیست"},
        {"passwords differ", [](Entry &e) { e.repeat = "my secreT"; }, &VCRegister::txt_pass,
         "رمز عبور یکسان نیست"},
        {"malformed e-mail", [](Entry &e) { e.email = "sara@shop"; }, &VCRegister::txt_email,
         "فرمت ایمیل صحیح نیست"},
        {"short phone", [](Entry &e) { e.tell = "0912123456"; }, &VCRegister::txt_tell,
         "فرمت تلفن صحیح نیست"},
        {"no province", [](Entry &e) { e.province = -1; }, &VCRegister::txt_ostan,
         "استان را وارد کنید"},
        {"no family name", [](Entry &e) { e.family = ""; }, &VCRegister::txt_family,
         "نام خانوادگی را وارد کنید"},
    };
    // Each case gets a fresh form that is popped afterwards, so no earlier error or typed text
    // carries over. Each checks that the error lands on the right field and that loading never
    // starts.
    for (const auto &c : cases) {
        VCRegister *form = openRegistration();
        ASSERT_NE(form, nullptr) << c.name;
        Entry entry;
        c.change(entry);
        fill(form, entry);
        tap(form->btn_register());
        EXPECT_EQ((form->*c.field)()->errorText(), c.error) << c.name;
        EXPECT_FALSE(form->loading()->isAnimating()) << c.name;
        navigation()->popViewController();
    }
    // The pump gives any request that slipped out time to reach the shop before the count.
    testsupport::pump(50);
    EXPECT_EQ(shop().requestCount("POST_customer"), 0);
}

TEST_F(VCRegisterTest, LeavingAnEmptyFieldSaysWhatItNeeds)
{
    VCRegister *form = openRegistration();
    ASSERT_NE(form, nullptr);
    tap(form->txt_name());
    // Tapping the next field moves focus away, and that is what runs the check on the field left
    // behind.
    tap(form->txt_family()); // the name field is left empty
    EXPECT_EQ(form->txt_name()->errorText(), "نام را وارد کنید");
    type(form->txt_city(), "قم");
    tap(form->txt_postcode()); // optional: left empty without a word
    tap(form->txt_tell());
    // The city was filled, so leaving it gives no error.
    EXPECT_EQ(form->txt_city()->errorText(), "");
    EXPECT_EQ(form->txt_postcode()->errorText(), "");
}

TEST_F(VCRegisterTest, ARegistrationLogsTheNewCustomerInAndStartsTheAppAgain)
{
    // Kept so the test can tell that a new main page replaced it after the registration.
    VCMainPage *before = page();
    VCRegister *form = openRegistration();
    ASSERT_NE(form, nullptr);
    Entry entry;
    entry.postcode = ""; // optional
    fill(form, entry);
    // The province field still says what it holds above the chosen name.
    EXPECT_EQ(form->txt_ostan()->text(), provinceName(7));
    EXPECT_EQ(form->txt_ostan()->placeholderText(), "استان");
    EXPECT_TRUE(form->txt_ostan()->isPlaceholderFloating());
    platform::ToastRecorder toasts;
    tap(form->btn_register());

    ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
    // Exactly these two toasts, in this order: the registration, then the login that follows it.
    EXPECT_EQ(toastTexts(toasts), (QStringList{"ثبت نام با موفقیت انجام شد", "وارد شدید"}));
    const UserSetting user;
    // The e-mail becomes the stored user name.
    EXPECT_EQ(user.getUsername(), "sara@shop.example");
    EXPECT_EQ(user.getPassword(), "my secret");
    // Opened without the main page: the app starts again at a new main page.
    ASSERT_TRUE(waitUntil([&] { return page() && page() != before && !openedScreen(); }));
    // The login row now shows the new customer's name and family name, joined by a space.
    EXPECT_EQ(loginRow(), "سارا احمدی");

    // What the shop keeps.
    const QJsonObject record =
        shopLogin("sara@shop.example", "my secret").value("customer").toObject();
    EXPECT_EQ(record.value("state").toString(), provinceName(7));
    EXPECT_EQ(record.value("city").toString(), "کاشان");
    EXPECT_EQ(record.value("postcode").toString(), "");
    EXPECT_EQ(record.value("address").toString(), "خیابان امام، کوچه ۳");
}

TEST_F(VCRegisterTest, ASecondTapWhileTheFormIsOnItsWaySendsItOnce)
{
    VCRegister *form = openRegistration();
    ASSERT_NE(form, nullptr);
    fill(form, Entry{});
    platform::ToastRecorder toasts;
    tap(form->btn_register());
    // The second tap comes while the first request is still running, and it must not send a second
    // one.
    tap(form->btn_register());

    ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
    // One create request reached the shop, and the toast check below shows the success was handled
    // once.
    EXPECT_EQ(shop().requestCount("POST_customer"), 1);
    EXPECT_EQ(toastTexts(toasts), (QStringList{"ثبت نام با موفقیت انجام شد", "وارد شدید"}));
}

TEST_F(VCRegisterTest, FromTheLoginScreenTheRegistrationGoesBackToTheMainPage)
{
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    tap(login->btn_register());
    VCRegister *form = shown<VCRegister>();
    ASSERT_NE(form, nullptr);
    VCMainPage *main = page();
    accounttest::LoginNotices notices;
    fill(form, Entry());
    tap(form->btn_register());
    ASSERT_TRUE(waitUntil([] { return UserSetting().hasLogin(); }));
    ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));
    // The same main page stays; it is not rebuilt as it is when the registration opens on its own.
    EXPECT_EQ(page(), main);
    // Announced once, for the side menus to show who is logged in now.
    EXPECT_EQ(notices.settled(), 1);
}

TEST_F(VCRegisterTest, WithInviteCodesTheNewCustomerIsAskedForTheInviterOnceTheLoginIsAnnounced)
{
    addBuildSettings({{"MODULES", QJsonObject{{"velmora_user_invite", true}}}});
    VCLogin *login = openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    tap(login->btn_register());
    VCRegister *form = shown<VCRegister>();
    ASSERT_NE(form, nullptr);
    accounttest::LoginNotices notices;
    fill(form, Entry());
    tap(form->btn_register());

    // The inviter screen is already up when login is checked, so the login is stored and announced
    // before that screen asks for the inviter.
    ASSERT_NE(shown<VCGetInvaitorCode>(), nullptr);
    const UserSetting user;
    EXPECT_TRUE(user.hasLogin());
    EXPECT_EQ(user.getUsername(), "sara@shop.example");
    EXPECT_EQ(notices.settled(), 1);
    EXPECT_TRUE(waitUntil([this] { return shop().requestCount("/dravik/make_icode") == 1; }));
}

struct WayBack
{
    const char *name;
    bool fromBasket; // the login screen opened by the basket, else by the main page
    accounttest::Back how;
};
// Gives googletest the case's name for its messages instead of the raw bytes of the struct.
void PrintTo(const WayBack &way, std::ostream *os)
{
    *os << way.name;
}
class WaysBack : public VCRegisterTest, public ::testing::WithParamInterface<WayBack>
{
};

TEST_P(WaysBack, BackFromTheInviterScreenLeadsWhereTheRegistrationBeganNeverToTheSentForm)
{
    addBuildSettings({{"MODULES", QJsonObject{{"velmora_user_invite", true}}}});
    VCLogin *login = GetParam().fromBasket ? openLoginFromBasket() : openLoginFromMainPage();
    ASSERT_NE(login, nullptr);
    const QList<platform::ViewController *> before = navigation()->viewControllers();
    // At least the login screen and the screen under it are needed for at(size - 2) below.
    ASSERT_GE(before.size(), 2);
    // The screen that opened the login screen; going back from the inviter screen must lead here.
    platform::ViewController *began = before.at(before.size() - 2);
    tap(login->btn_register());
    VCRegister *form = shown<VCRegister>();
    ASSERT_NE(form, nullptr);
    fill(form, Entry());
    tap(form->btn_register());
    VCGetInvaitorCode *inviter = shown<VCGetInvaitorCode>();
    ASSERT_NE(inviter, nullptr);
    // The sent form and the login screen under it are gone from the way back.
    for (platform::ViewController *screen : navigation()->viewControllers()) {
        EXPECT_EQ(qobject_cast<VCRegister *>(screen), nullptr);
        EXPECT_EQ(qobject_cast<VCLogin *>(screen), nullptr);
    }

    goBack(GetParam().how);
    ASSERT_TRUE(waitUntil([&] { return navigation()->topViewController() == began; }));
    testsupport::pump(50);
    EXPECT_EQ(navigation()->topViewController(), began);
    // The stack must equal the one before the registration without its login screen. A stack of
    // main page then login must end as the main page alone.
    EXPECT_EQ(navigation()->viewControllers(), before.mid(0, before.size() - 1));
    EXPECT_TRUE(UserSetting().hasLogin());
}

// Each instance is named after its param.name, such as EscapeFromTheBasketsLogin.
INSTANTIATE_TEST_SUITE_P(
    Table, WaysBack,
    ::testing::Values(WayBack{"EscapeFromTheMainPagesLogin", false, accounttest::Back::EscapeKey},
                      WayBack{"BarButtonFromTheMainPagesLogin", false,
                              accounttest::Back::BarButton},
                      WayBack{"EscapeFromTheBasketsLogin", true, accounttest::Back::EscapeKey},
                      WayBack{"BarButtonFromTheBasketsLogin", true, accounttest::Back::BarButton}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

TEST_F(VCRegisterTest, ATakenEmailIsRefusedAndTheFormStaysFilled)
{
    // The e-mail is registered at the shop first, so the form's registration is refused as a
    // duplicate.
    registerAtShop("sara@shop.example", "other");
    VCRegister *form = openRegistration();
    ASSERT_NE(form, nullptr);
    fill(form, Entry());
    platform::ToastRecorder toasts;
    tap(form->btn_register());
    // The wait is for any toast; the next line then requires it to be the only one.
    ASSERT_TRUE(waitUntil([&] { return !toasts.entries().empty(); }));
    EXPECT_EQ(toastTexts(toasts), QStringList{"ایمیل تکراری یا اشتباه است"});
    EXPECT_FALSE(form->loading()->isAnimating());
    EXPECT_FALSE(UserSetting().hasLogin());
    // The typed details stay in the form, so the customer can correct the e-mail and send again.
    EXPECT_EQ(form->txt_name()->text(), "سارا");
    EXPECT_EQ(topScreen<VCRegister>(), form);
}

TEST_F(VCRegisterTest, AnEditSendsTheStoredPasswordAndMergesTheNewDetails)
{
    // The shop's record and the credentials are stored locally, as a login would leave them,
    // before the edit screen reads them.
    const QJsonObject customer = registerAtShop("ali@shop.example", "secret");
    UserSetting user;
    user.setCustomer(customer);
    user.setUsername("ali@shop.example");
    user.setPassword("secret");
    VCRegister *form = openEdit();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->EDIT_MODE());
    EXPECT_EQ(form->title(), "ویرایش اطلاعات");
    EXPECT_EQ(form->btn_register()->text(), "ویرایش اطلاعات");
    for (FloatingTextField *hidden : {form->txt_email(), form->txt_pass(), form->txt_pass2()})
        EXPECT_FALSE(
            testsupport::child<platform::LinearLayout>(form, "form")->views().contains(hidden));
    // The name and the province are filled from the stored record, not typed.
    EXPECT_EQ(form->txt_name()->text(), "علی"); // from the stored record
    EXPECT_EQ(form->txt_ostan()->text(), "تهران");

    Entry entry;
    entry.name = "علیرضا";
    // Edit mode skips the e-mail and password fields, so only the details and province row 7 are
    // typed.
    fill(form, entry);
    platform::ToastRecorder toasts;
    tap(form->btn_register());
    ASSERT_TRUE(waitUntil([this] { return openedScreen() == nullptr; }));

    const QJsonObject sent = lastBody("PUT_customer");
    // The edit form has no password field, so the stored password is sent.
    EXPECT_EQ(sent.value("password").toString(), "secret");
    EXPECT_TRUE(sent.value("id").isDouble());
    EXPECT_FALSE(sent.contains("email"));
    EXPECT_EQ(toastTexts(toasts), QStringList{"اطلاعات با موفقیت تغییر کرد"});
    const QJsonObject stored = *UserSetting().getCustomer();
    EXPECT_EQ(stored.value("first_name").toString(), "علیرضا");
    EXPECT_EQ(stored.value("state").toString(), provinceName(7));
    // The stored e-mail was not sent, yet it survives, because the new details are merged into the
    // stored record.
    EXPECT_EQ(stored.value("email").toString(), "ali@shop.example"); // kept
    // A fresh login at the shop shows that the shop itself stored the new city.
    EXPECT_EQ(shopLogin("ali@shop.example", "secret")["customer"].toObject()["city"].toString(),
              "کاشان");
}

TEST_F(VCRegisterTest, AMalformedPostCodeBlocksTheEditWhenAllElseIsRight)
{
    // The post code field takes digits only; a malformed code can come from the stored record.
    QJsonObject customer = registerAtShop("ali@shop.example", "secret");
    customer.insert("postcode", "87159-13345");
    UserSetting().setCustomer(customer);
    UserSetting().setPassword("secret");
    VCRegister *form = openEdit();
    ASSERT_NE(form, nullptr);
    // Nothing was typed: every field comes from the stored record, and only its post code fails
    // the check.
    tap(form->btn_register());
    EXPECT_EQ(form->txt_postcode()->errorText(), "فرمت کد پستی صحیح نیست");
    for (FloatingTextField *field : {form->txt_name(), form->txt_city(), form->txt_tell()})
        EXPECT_EQ(field->errorText(), "");
    testsupport::pump(50);
    EXPECT_EQ(shop().requestCount("PUT_customer"), 0);

    type(form->txt_postcode(), ""); // optional: an empty code goes
    tap(form->btn_register());
    // An empty post code passes, so the edit is sent once.
    EXPECT_TRUE(waitUntil([this] { return shop().requestCount("PUT_customer") == 1; }));
}

TEST_F(VCRegisterTest, AnEditTheShopRefusesSaysWhyAndKeepsTheRecord)
{
    const QJsonObject customer = registerAtShop("ali@shop.example", "secret");
    UserSetting user;
    user.setCustomer(customer);
    // The stored password no longer matches the shop's, so the shop refuses the edit.
    user.setPassword("not the password any more");
    VCRegister *form = openEdit();
    ASSERT_NE(form, nullptr);
    type(form->txt_city(), "شیراز");
    platform::ToastRecorder toasts;
    tap(form->btn_register());
    ASSERT_TRUE(waitUntil([&] { return !toasts.entries().empty(); }));
    EXPECT_EQ(toastTexts(toasts), QStringList{"رمز عبور اشتباه است"});
    // The local record keeps its old city because the shop refused the change.
    EXPECT_EQ(UserSetting().getCustomer()->value("city").toString(), "تهران");
    EXPECT_EQ(topScreen<VCRegister>(), form);
    EXPECT_FALSE(form->loading()->isAnimating());
}
