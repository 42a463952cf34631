/*
 * Drives the fixed registration form and, in edit mode, the fixed profile-edit form. viewDidLoad
 * builds the ten fields, the province picker and the button, then adds to the form only the fields
 * the current mode shows. Tapping the button checks every shown field at once and marks each one
 * with its error, and only a fully valid form is sent. A registration posts the form and, on
 * success, logs in with the same e-mail and password, then moves on to the invite flow, the root
 * screen or the splash. An edit posts the details with the stored customer id and password and, on
 * success, merges them into the stored customer record. The spinner marks a request in flight and
 * blocks a second tap.
 */
#include "VCRegister.h"

#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <core/Helper.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/InvaiteSetting.h>
#include <core/ModulesManager.h>
#include <core/ShopRequest.h>
#include <core/UserSetting.h>

#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/ReturnKeys.h>
#include <platform/Spinner.h>

#include <QPushButton>

using platform::FloatingTextField;
using platform::Log;

namespace {

// The reply's "error" and "msg".
struct ShopAnswer
{
    // The shop's result code. Registration treats 1 as success and -2 as a taken or wrong e-mail;
    // an edit treats anything but 1 as failure.
    int error = 0;
    // Trimmed, so a message that is only spaces counts as no message at all.
    QString message;
};

ShopAnswer answerOf(const QJsonValue &reply)
{
    return {json::integer(reply, QStringLiteral("error")),
            json::text(reply, QStringLiteral("msg")).trimmed()};
}

// Prefers the shop's own message. An empty one, including one that was only spaces before answerOf
// trimmed it, falls back to the screen's general failure text.
QString orGeneral(const QString &message, const QString &general)
{
    return message.isEmpty() ? general : message;
}

} // namespace

VCRegister::VCRegister(QWidget *parent)
    : AccountScreen(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(RegisterTitle);
}

VCRegister::~VCRegister()
{
    // The picker watches the province field's events: it goes before the field does.
    delete m_statesPicker;
}

// The order matters. buildView creates every widget the later steps use, the picker needs the
// province field, and setLinerForm adds only the fields the current mode shows.
void VCRegister::viewDidLoad()
{
    buildView();
    prepareFontColors();
    m_loading->stopAnimating();
    prepareStatesPicker();
    setLinerForm();
}

// In edit mode the fields are refilled from the stored customer each time the screen appears, so
// they show the stored record and not text typed earlier.
void VCRegister::viewDidAppear()
{
    if (m_editMode)
        prepareUserInfo();
}

void VCRegister::buildView()
{
    makeBackground(QStringLiteral("LOGIN_BG_PIC"));
    // The caption is chosen from the mode here, and setLinerForm sets it again in edit mode after
    // the mode has been given.
    m_btnRegister = new QPushButton(m_editMode ? EditTitle : RegisterTitle);
    m_btnRegister->setObjectName(QStringLiteral("btn_register"));
    connect(m_btnRegister, &QPushButton::clicked, this, [this] { click_register(); });
    m_form = makeFormOverButton(QStringLiteral("view_form_holder"), m_btnRegister);

    using Kind = FloatingTextField::InputKind;
    m_email = makeField(QStringLiteral("txt_email"), QStringLiteral("ایمیل"), Kind::Email);
    m_pass = makeField(QStringLiteral("txt_pass"), QStringLiteral("رمز عبور"), Kind::Secure);
    m_pass2 =
        makeField(QStringLiteral("txt_pass2"), QStringLiteral("تکرار رمز عبور"), Kind::Secure);
    m_name = makeField(QStringLiteral("txt_name"), QStringLiteral("نام"));
    m_family = makeField(QStringLiteral("txt_family"), QStringLiteral("نام خانوادگی"));
    m_ostan = makeField(QStringLiteral("txt_ostan"), QStringLiteral("استان"));
    m_city = makeField(QStringLiteral("txt_city"), QStringLiteral("شهر"));
    m_tell = makeField(QStringLiteral("txt_tell"), QStringLiteral("تلفن"), Kind::Phone);
    m_address = makeField(QStringLiteral("txt_address"), QStringLiteral("آدرس"));
    m_postcode = makeField(QStringLiteral("txt_postcode"), QStringLiteral("کد پستی"), Kind::Phone);
    // All fields in form order. The same list drives the empty check when a field is left and the
    // return-key chain, whose last step taps the button.
    const QList<FloatingTextField *> fields{m_email, m_pass, m_pass2, m_name,    m_family,
                                            m_ostan, m_city, m_tell,  m_address, m_postcode};
    for (FloatingTextField *field : fields) {
        connect(field, &FloatingTextField::editingEnded, this,
                [this, field] { fieldEndedEditing(field); });
    }
    // The province is picked on its wheel: the return key opens it there, and goes on from it.
    platform::chainReturnKeys({fields.cbegin(), fields.cend()}, [this] { click_register(); });

    m_btnHideKB = makeHideKeyboardButton();
    m_loading = makeSpinner();
}

void VCRegister::prepareFontColors()
{
    const AppSetting apps;
    apps.setAllFonts(this, 12);
    apps.setAllFonts(m_btnRegister, 15);
    paintBackground();
    apps.setNavigationStyle(this);
}

void VCRegister::prepareStatesPicker()
{
    // Each province is an object whose "name" becomes one entry on the wheel, in the settings
    // document's order.
    m_arrStates = json::array(AppSetting().getStates());
    QStringList names;
    for (const QJsonValue &state : std::as_const(m_arrStates))
        names.append(json::text(state, QStringLiteral("name")));
    m_statesPicker = new DownPicker(m_ostan, names, this);
    // The field's caption says what it is for, also once a province is chosen.
    m_statesPicker->setPlaceholder(QStringLiteral("استان"));
    m_statesPicker->setPlaceholderWhileSelecting(QStringLiteral("استان"));
}

// Registration adds all ten fields. Edit mode hides the e-mail and both password fields and never
// adds them, so seven fields go in. The first field added gets a 12-point top margin: the name
// field in edit mode, the e-mail field otherwise. The hide-keyboard button goes last.
void VCRegister::setLinerForm()
{
    QList<FloatingTextField *> items;
    if (m_editMode) {
        items = {m_name, m_family, m_ostan, m_city, m_tell, m_address, m_postcode};
        setTitle(EditTitle);
        m_btnRegister->setText(EditTitle);
        for (FloatingTextField *hidden : {m_email, m_pass, m_pass2})
            hidden->hide();
    } else {
        items = {m_email, m_pass, m_pass2, m_name,    m_family,
                 m_ostan, m_city, m_tell,  m_address, m_postcode};
    }
    for (FloatingTextField *field : std::as_const(items))
        m_form->addView(field, QMargins(0, field == items.first() ? 12 : 0, 0, 0));
    m_form->addView(m_btnHideKB);
}

// With no stored customer the record is empty: every field is cleared, and sendEdit later finds no
// id and refuses to send.
void VCRegister::prepareUserInfo()
{
    m_dicCustomerInfo = UserSetting().getCustomer().value_or(QJsonObject());
    m_name->setText(json::text(m_dicCustomerInfo, QStringLiteral("first_name")));
    m_family->setText(json::text(m_dicCustomerInfo, QStringLiteral("last_name")));
    m_tell->setText(json::text(m_dicCustomerInfo, QStringLiteral("phone")));
    m_city->setText(json::text(m_dicCustomerInfo, QStringLiteral("city")));
    m_ostan->setText(json::text(m_dicCustomerInfo, QStringLiteral("state")));
    m_address->setText(json::text(m_dicCustomerInfo, QStringLiteral("address")));
    m_postcode->setText(json::text(m_dicCustomerInfo, QStringLiteral("postcode")));
}

// Looks the field up in the table of required fields. A listed field that is empty gets its text;
// any other field, such as the second password or the post code, gets an empty error, which clears
// an earlier mark.
void VCRegister::fieldEndedEditing(FloatingTextField *field)
{
    // The table holds member pointers rather than field pointers, because this one static table is
    // shared by every screen and each screen has its own fields.
    static const QList<std::pair<FloatingTextField * VCRegister::*, const char *>> emptyTexts{
        {&VCRegister::m_email, "ایمیل را وارد کنید"},
        {&VCRegister::m_pass, "رمز عبور را وارد کنید"},
        {&VCRegister::m_name, "نام را وارد کنید"},
        {&VCRegister::m_family, "نام خانوادگی را وارد کنید"},
        {&VCRegister::m_tell, "تلفن را وارد کنید"},
        {&VCRegister::m_ostan, "استان را انتخاب کنید"},
        {&VCRegister::m_city, "شهر را وارد کنید"},
        {&VCRegister::m_address, "آدرس را وارد کنید"},
    };
    QString error;
    for (const auto &[member, text] : emptyTexts) {
        if (this->*member == field && field->text().isEmpty())
            error = QString::fromUtf8(text);
    }
    field->setErrorText(error);
}

// Taken at the tap and copied into each reply handler, so typing afterwards cannot change what
// autoLogin or the record merge use.
VCRegister::Sent VCRegister::formValues() const
{
    return {m_email->text(),    m_pass->text(),  m_name->text(),
            m_family->text(),   m_tell->text(),  m_address->text(),
            m_postcode->text(), m_ostan->text(), m_city->text()};
}

void VCRegister::click_register()
{
    // The form (or the login after it) is on its way: a second tap sends nothing again.
    if (m_loading->isAnimating())
        return;
    hideKB();
    // Every check runs rather than stopping at the first failure, so all errors show together. A
    // check with an empty error clears that field's mark.
    bool refused = false;
    const auto check = [&refused](FloatingTextField *field, const QString &error) {
        field->setErrorText(error);
        refused = refused || !error.isEmpty();
    };
    const Sent sent = formValues();
    // E-mail and password are checked only in registration, the only mode that shows those fields.
    if (!m_editMode) {
        check(m_email, sent.email.isEmpty() ? QStringLiteral("ایمیل را وارد کنید")
                       : !AppSetting::IsValidEmail(sent.email)
                           ? QStringLiteral("فرمت ایمیل صحیح نیست")
                           : QString());
        // One message covers two cases: the two passwords differ, or the password was left empty.
        check(m_pass, sent.password != m_pass2->text() || sent.password.isEmpty()
                          ? QStringLiteral("رمز عبور یکسان نیست")
                          : QString());
    }
    check(m_name, sent.name.isEmpty() ? QStringLiteral("نام را وارد کنید") : QString());
    check(m_family,
          sent.family.isEmpty() ? QStringLiteral("نام خانوادگی را وارد کنید") : QString());
    check(m_tell, sent.tell.isEmpty() ? QStringLiteral("تلفن را وارد کنید")
                  : !AppSetting::IsValidPhone(sent.tell) ? QStringLiteral("فرمت تلفن صحیح نیست")
                                                         : QString());
    check(m_ostan, sent.ostan.isEmpty() ? QStringLiteral("استان را وارد کنید") : QString());
    check(m_city, sent.city.isEmpty() ? QStringLiteral("شهر را وارد کنید") : QString());
    check(m_address, sent.address.isEmpty() ? QStringLiteral("آدرس را وارد کنید") : QString());
    // The post code may be empty. A non-empty invalid one stops here, after the other fields have
    // already had their marks set.
    if (!sent.postcode.isEmpty() && !AppSetting::IsValidPostCode(sent.postcode)) {
        m_postcode->setErrorText(QStringLiteral("فرمت کد پستی صحیح نیست"));
        return;
    }
    m_postcode->setErrorText(QString());
    if (refused)
        return;

    if (m_editMode)
        sendEdit(sent);
    else
        sendRegistration(sent);
}

// ---- Registration ----

void VCRegister::sendRegistration(const Sent &sent)
{
    // The spinner starts before the post, and click_register checks it to refuse a second tap. The
    // reply is expected to be an object carrying "error". On any failure the spinner just stops,
    // and this screen shows no text of its own.
    const LInkMaker links;
    m_loading->startAnimating();
    ShopRequest::post(this, links.getRegisterURL(),
                      links.getRegisterPostParms(sent.email, sent.password, sent.name, sent.family,
                                                 sent.tell, sent.address, sent.postcode,
                                                 sent.ostan, sent.city))
        .expect(ReplyKind::object({QStringLiteral("error")}))
        .send([this, sent](const ShopReply &reply) { registerReplied(reply.json, sent); },
              [this](const ShopFailure &) { stopLoading(); });
}

void VCRegister::registerReplied(const QJsonValue &reply, const Sent &sent)
{
    // Stopped first, because autoLogin starts it again on success.
    stopLoading();
    const ShopAnswer answer = answerOf(reply);
    // For example, {"error": 0, "msg": ""} shows the general registration failure text, while
    // {"error": 0, "msg": "x"} shows x.
    switch (answer.error) {
    case -2:
        Log::write(QStringLiteral("There is a same username!! :-("));
        toast(QStringLiteral("ایمیل تکراری یا اشتباه است"));
        return;
    case 1:
        Log::write(QStringLiteral("Register Succ :-)"));
        toast(QStringLiteral("ثبت نام با موفقیت انجام شد"));
        // Logs in with the e-mail and password that were just sent.
        autoLogin(sent);
        return;
    default:
        toast(
            orGeneral(answer.message, QStringLiteral("ثبت نام انجام نشد. لطفا دوباره تلاش کنید")));
        return;
    }
}

void VCRegister::autoLogin(const Sent &sent)
{
    // Starting the spinner again keeps the button blocked between registration and login.
    m_loading->startAnimating();
    PasswordLogin::send(
        this, sent.email, sent.password,
        [this](const PasswordLogin::Result &result) { loginReplied(result); },
        [this] { stopLoading(); });
}

void VCRegister::loginReplied(const PasswordLogin::Result &result)
{
    stopLoading();
    // Any outcome but LoggedIn shows the login failure text, naming the e-mail as the identifier,
    // and stays on this screen.
    if (result.outcome != PasswordLogin::Outcome::LoggedIn) {
        // Registered, but not logged in: the customer may log in from the login screen.
        toast(PasswordLogin::failureText(result, QStringLiteral("ایمیل")));
        return;
    }
    toast(QStringLiteral("وارد شدید"));
    if (ModulesManager::invateEnabled()) {
        // The new customer's own code, then the inviter-code screen (or the first screen).
        InvaiteSetting::create()->makeMyCode();
        InvaiteSetting::getInvaitorCode(this, guestScreensBelow());
        return;
    }
    // With a main screen given, the stack is popped to its root; without one, the whole app
    // restarts from the splash.
    if (m_myVC) {
        if (platform::NavigationController *nav = navigationController())
            nav->popToRootViewController();
    } else {
        AppSetting().resetAppToSplash(this);
    }
}

// ---- Profile edit ----

void VCRegister::sendEdit(const Sent &sent)
{
    // The id comes from the record loaded in prepareUserInfo. Without it no request is made and
    // the spinner never starts.
    const QJsonValue id = m_dicCustomerInfo.value(QStringLiteral("id"));
    if (id.isUndefined() || id.isNull()) {
        toast(QStringLiteral("اطلاعات حساب شما پیدا نشد. لطفا دوباره وارد شوید"));
        return;
    }
    const LInkMaker links;
    m_loading->startAnimating();
    // The stored password is sent, because edit mode shows no password fields.
    ShopRequest::post(this, links.getUserEditURL(),
                      links.getUserEditParms(id, UserSetting().storedPassword(), sent.name,
                                             sent.family, sent.tell, sent.address, sent.postcode,
                                             sent.ostan, sent.city))
        .expect(ReplyKind::object({QStringLiteral("error")}))
        .send([this, sent](const ShopReply &reply) { editReplied(reply.json, sent); },
              [this](const ShopFailure &) { stopLoading(); });
}

void VCRegister::editReplied(const QJsonValue &reply, const Sent &sent)
{
    stopLoading();
    const ShopAnswer answer = answerOf(reply);
    // Only 1 counts as success. On failure the screen stays with the fields as typed, so the
    // customer can try again.
    if (answer.error != 1) {
        toast(
            orGeneral(answer.message, QStringLiteral("ویرایش انجام نشد. لطفا دوباره تلاش کنید")));
        return;
    }
    // The stored record is updated before leaving, so it already holds the new details when the
    // screen goes.
    uppdateUserInfo(sent);
    leave();
}

void VCRegister::uppdateUserInfo(const Sent &sent)
{
    // Starts from the whole stored record, or from an empty one, so keys this form does not edit,
    // such as the id, are kept.
    QJsonObject record = UserSetting().getCustomer().value_or(QJsonObject());
    record.insert(QStringLiteral("first_name"), sent.name);
    record.insert(QStringLiteral("last_name"), sent.family);
    record.insert(QStringLiteral("phone"), sent.tell);
    record.insert(QStringLiteral("city"), sent.city);
    record.insert(QStringLiteral("state"), sent.ostan);
    record.insert(QStringLiteral("address"), sent.address);
    record.insert(QStringLiteral("postcode"), sent.postcode);
    UserSetting().setCustomer(record);
    toast(QStringLiteral("اطلاعات با موفقیت تغییر کرد"));
}

void VCRegister::stopLoading()
{
    m_loading->stopAnimating();
}
