/*
 * Runs the detailed registration module's form, both to register a new customer and to edit a
 * logged-in customer's profile. m_isEditMode chooses which, and viewDidLoad reads it, so it must
 * be set before the screen loads. The fields come from SettingProfRegister's document through
 * ServerForm. BuildRequest collects the answers; when registration has the SMS check on, it first
 * runs the number through sendSMS, the code dialog and confirmMobile, which calls BuildRequest
 * again. An accepted registration goes on to autoLogin and onLogedin; an accepted edit stores the
 * returned customer and leaves. The spinner's state is the busy flag that stops a second send.
 */
#include "VCProfRegister.h"

#include "CustomerRecord.h"
#include "ProfLogin.h"

#include <core/AppSetting.h>
#include <core/InvaiteSetting.h>
#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/LinkMakerProfRegister.h>
#include <core/ModulesManager.h>
#include <core/SettingProfRegister.h>
#include <core/ShopRequest.h>
#include <core/Toasts.h>
#include <core/UserSetting.h>

#include <platform/AlertView.h>
#include <platform/Digits.h>
#include <platform/IconFont.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/NavigationController.h>
#include <platform/Spinner.h>

#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The form document's keys for the login name, password and email, used to pick values out of the
// answers.
const QString kUserLogin = QStringLiteral("user_login");
const QString kUserPass = QStringLiteral("user_pass");
const QString kUserEmail = QStringLiteral("user_email");

// The reply's "result" when its "status" is true; otherwise none, after a toast of the shop's
// message (or of the general one when the shop says nothing).
std::optional<QJsonValue> acceptedResult(const QJsonValue &reply, const QString &general)
{
    // Success is read from reply.result.status; the message comes from reply.result.msg.
    const QJsonValue result = json::member(reply, QStringLiteral("result"));
    if (json::boolean(result, QStringLiteral("status")))
        return result;
    // Trimmed, so a message of blanks counts as none and the general text is shown instead.
    const QString message = json::text(result, QStringLiteral("msg")).trimmed();
    Toasts::show(message.isEmpty() ? general : message);
    return std::nullopt;
}

// The picture of the code dialog: a message glyph in white.
QPixmap smsPicture(const QColor &band)
{
    // A 96-pixel square filled with the band colour, with the 48-pixel glyph centred in white.
    QPixmap picture(96, 96);
    picture.fill(band);
    QPainter painter(&picture);
    QFont font(platform::IconFont::Family);
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter,
                     platform::IconFont::glyph(QStringLiteral("fa-commenting")));
    return picture;
}

} // namespace

VCProfRegister::VCProfRegister(QWidget *parent)
    : AccountScreen(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

QString VCProfRegister::fallbackEmail(const QString &userLogin, const QString &baseUrl)
{
    QString local = userLogin;
    // Characters outside the allowed set are dropped: "Ali Reza!" becomes "AliReza", and a login
    // of only non-Latin letters becomes empty and then "customer".
    local.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9._+-]")));
    if (local.isEmpty())
        local = QStringLiteral("customer");
    const QString host = QUrl(baseUrl).host();
    QString domain = host;
    // The host is judged by putting it behind "x@" and checking the result as an email address.
    if (!AppSetting::IsValidEmail(QStringLiteral("x@") + domain)) {
        // An address (127.0.0.1) or a name without a top-level domain: a reserved one.
        domain.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("-"));
        domain = (domain.isEmpty() ? QStringLiteral("shop") : domain) + QStringLiteral(".invalid");
    }
    return local + QLatin1Char('@') + domain;
}

void VCProfRegister::viewDidLoad()
{
    // Both the title and the button text depend on m_isEditMode.
    setTitle(m_isEditMode ? EditTitle : RegisterTitle);
    makeBackground(QStringLiteral("REGISTER_BG_PIC"));
    m_btnSubmit = new QPushButton(m_isEditMode ? QStringLiteral("ویرایش") : RegisterTitle);
    m_btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { BuildRequest(); });
    m_linearLayoutView = makeFormOverButton(QStringLiteral("viewForm"), m_btnSubmit);
    m_loading = makeSpinner();
    BuildForm();
    const AppSetting apps;
    apps.setAllFonts(this, 14);
    paintBackground();
    apps.setNavigationStyle(this);
    // Every load starts with no number confirmed.
    m_verifiedMobile.reset();
}

void VCProfRegister::BuildForm()
{
    // Copied, so the lambda captures a plain bool and not this.
    const bool edit = m_isEditMode;
    m_form.build(
        m_linearLayoutView, SettingProfRegister().getFrom(edit),
        [edit](const QJsonObject &element) {
            // A field counts as shown only when its flag for the current mode is the text "1". In
            // a registration, an unshown field stays in the form as hidden.
            const bool shown = json::text(element, edit ? QStringLiteral("display_edit")
                                                        : QStringLiteral("display_register")) ==
                               QLatin1String("1");
            if (shown)
                return ServerForm::Place::Shown;
            // A profile edit sends only what it shows.
            return edit ? ServerForm::Place::LeftOut : ServerForm::Place::Hidden;
        },
        makeHideKeyboardButton());
    // Return in the last field submits, the same as the button.
    m_form.chainReturnKeys([this] { BuildRequest(); });
}

void VCProfRegister::BuildRequest()
{
    // The form (or the number's check, or the login after it) is on its way: a second tap
    // sends nothing again.
    if (m_loading->isAnimating())
        return;
    hideKB();
    // No answers means the form gave none, and nothing is sent.
    const std::optional<QJsonArray> answers = m_form.answers();
    if (!answers)
        return;

    const SettingProfRegister document;
    // Only a registration checks the number, and only when the document turns SMS on and names the
    // field.
    if (!m_isEditMode && document.smsEnabled()) {
        if (const std::optional<QString> field = document.smsFieldName()) {
            for (const QJsonValue &answer : *answers) {
                if (json::text(answer, QStringLiteral("key")) != *field)
                    continue;
                const QString mobile = json::text(answer, QStringLiteral("val"));
                // The check holds for the number that was confirmed, not for another.
                if (m_verifiedMobile != mobile) {
                    sendSMS(mobile);
                    return;
                }
                // The matching number is already confirmed, so the search stops and the form is
                // sent.
                break;
            }
        }
    }

    QJsonObject dic;
    for (const QJsonValue &answer : *answers)
        dic.insert(json::text(answer, QStringLiteral("key")),
                   json::member(answer, QStringLiteral("val")));
    // An email field that is present but left empty gets fallbackEmail built from the login name
    // and the shop's base URL.
    if (dic.contains(kUserEmail) && json::text(dic, kUserEmail).isEmpty())
        dic.insert(kUserEmail,
                   fallbackEmail(json::text(dic, kUserLogin), LInkMaker().getBaseUrl()));
    // Kept so autoLogin can log in with exactly what was registered.
    m_uname = json::text(dic, kUserLogin);
    m_pass = json::text(dic, kUserPass);

    const LinkMakerProfRegister links;
    m_loading->startAnimating();
    if (m_isEditMode) {
        const UserSetting user;
        // A user ID of 0 means no account is stored; the spinner just started is stopped again.
        if (user.getUserID() == 0) {
            m_loading->stopAnimating();
            toast(QStringLiteral("اطلاعات حساب شما پیدا نشد. لطفا دوباره وارد شوید"));
            return;
        }
        dic.insert(QStringLiteral("ID"), user.getUserID());
        // The stored password replaces any user_pass the edit form sent.
        dic.insert(kUserPass, user.storedPassword());
        send(links.getEditURL(), links.getRegisterAndEditParms(dic),
             [this](const QJsonValue &reply) { handleEditResult(reply); });
        return;
    }
    send(links.getRegisterURL(), links.getRegisterAndEditParms(dic),
         [this](const QJsonValue &reply) { handleRegisterResult(reply); });
}

// The module's replies all carry "result".
void VCProfRegister::send(const QString &url, const QString &body,
                          std::function<void(const QJsonValue &reply)> done)
{
    // A failed request only stops the spinner; each done callback stops it for a reply.
    ShopRequest::post(this, url, body)
        .expect(ReplyKind::object({QStringLiteral("result")}))
        .send([done = std::move(done)](const ShopReply &reply) { done(reply.json); },
              [this](const ShopFailure &) { stopLoading(); });
}

// ---- SMS check of the mobile number ----

void VCProfRegister::sendSMS(const QString &mobile)
{
    Toasts::show(QStringLiteral("در حال ارسال پیامک"));
    // The spinner turns while the SMS is sent, so BuildRequest sends nothing in the meantime.
    m_loading->startAnimating();
    const LinkMakerProfRegister links;
    send(links.getSMSURL(), links.getSMSParm(mobile),
         [this, mobile](const QJsonValue &reply) { handleSMSResult(reply, mobile); });
}

void VCProfRegister::handleSMSResult(const QJsonValue &reply, const QString &mobile)
{
    stopLoading();
    const QJsonValue result = json::member(reply, QStringLiteral("result"));
    const QJsonValue rand = json::member(result, QStringLiteral("rand"));
    // The code is a number; a text of digits is read the same way.
    const bool readable =
        rand.isDouble() || (rand.isString() && !rand.toString().trimmed().isEmpty() &&
                            json::textToInt64(rand.toString()) != 0);
    // A shop that keeps the code to itself says only that it was sent, and checks the code
    // the customer types.
    if (!readable && json::toBool(json::member(result, QStringLiteral("status")))) {
        showCodeDialog(QString(), mobile);
        return;
    }
    if (!readable) {
        Toasts::show(QStringLiteral("در ارسال پیامک خطایی رخ داده است لطفا ورودی را چک کنید"));
        return;
    }
    // A number reply is printed through toInt64, so 4821.0 shows as "4821".
    showCodeDialog(QString::number(json::toInt64(rand)), mobile);
}

void VCProfRegister::showCodeDialog(const QString &code, const QString &mobile)
{
    const QColor band = AppSetting().getColor(ColorKey::GeneralActionBarBg);
    auto *alert = new platform::AlertView(window());
    alert->setObjectName(QStringLiteral("smsCodeAlert"));
    alert->setTextField(QStringLiteral("کد پیامکی"));
    // The dialog can outlive the screen and the other way round, so the button callback checks
    // both pointers before using either.
    QPointer<VCProfRegister> self(this);
    QPointer<platform::AlertView> dialog(alert);
    alert->addButton(QStringLiteral("تایید"), [self, dialog, code, mobile] {
        if (!self || !dialog)
            return;
        // The typed text is trimmed and passed through platform::asciiDigits before it is compared
        // or sent.
        const QString typed = platform::asciiDigits(dialog->textFieldText().trimmed());
        if (code.isEmpty()) {
            self->checkCodeWithShop(typed, mobile);
            return;
        }
        if (typed == code) {
            self->confirmMobile(mobile);
            return;
        }
        // A wrong code reopens the dialog with the same code and sends no new SMS.
        self->codeRefused(code, mobile);
    });
    alert->addButton(QStringLiteral("انصراف"), {}, platform::AlertView::ButtonStyle::Cancel);
    alert->showCustom(smsPicture(band), band, QString(),
                      QStringLiteral("کد پیامک شده را در زیر وارد کنید"), QString());
}

void VCProfRegister::checkCodeWithShop(const QString &typed, const QString &mobile)
{
    m_loading->startAnimating();
    const LinkMakerProfRegister links;
    // The check goes to the same SMS URL with the number and the typed code.
    send(links.getSMSURL(), links.getSMSCheckParm(mobile, typed),
         [this, mobile](const QJsonValue &reply) {
             stopLoading();
             // A refusal reopens the dialog with an empty code, so the next try is checked by the
             // shop again.
             if (json::toBool(json::member(json::member(reply, QStringLiteral("result")),
                                           QStringLiteral("status"))))
                 confirmMobile(mobile);
             else
                 codeRefused(QString(), mobile);
         });
}

void VCProfRegister::confirmMobile(const QString &mobile)
{
    Toasts::show(QStringLiteral("کد صحیح است"));
    platform::Log::write(QStringLiteral("OK"));
    // Set before BuildRequest runs again, so the number check passes for this number.
    m_verifiedMobile = mobile;
    // Everything is checked again; the number is now confirmed.
    QPointer<VCProfRegister> self(this);
    // Queued, so BuildRequest runs after the dialog's button handler has returned; a screen that
    // is gone by then is skipped.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self)
                self->BuildRequest();
        },
        Qt::QueuedConnection);
}

void VCProfRegister::codeRefused(const QString &code, const QString &mobile)
{
    Toasts::show(QStringLiteral("کد اشتباه است"));
    // The same code again; no new SMS.
    QPointer<VCProfRegister> self(this);
    // Queued, so the new dialog opens after the current one has finished its button handler.
    QMetaObject::invokeMethod(
        this,
        [self, code, mobile] {
            if (self)
                self->showCodeDialog(code, mobile);
        },
        Qt::QueuedConnection);
}

// ---- Registration ----

void VCProfRegister::handleRegisterResult(const QJsonValue &reply)
{
    // The spinner is stopped before autoLogin starts it again.
    stopLoading();
    if (!acceptedResult(reply, QStringLiteral("ثبت نام انجام نشد. لطفا دوباره تلاش کنید")))
        return;
    Toasts::show(QStringLiteral("حساب کاربری شما با موفقیت ساخته شد"));
    autoLogin();
}

void VCProfRegister::autoLogin()
{
    m_loading->startAnimating();
    // Uses the login name and password that BuildRequest stored from the sent form.
    ProfLogin::login(this, m_uname, m_pass, [this](bool loggedIn) {
        stopLoading();
        // Refused: the customer is registered and may log in from the login screen.
        if (loggedIn)
            onLogedin();
    });
}

void VCProfRegister::onLogedin()
{
    // Only the first login leads on; any later call returns.
    if (m_leaving)
        return;
    m_leaving = true;
    if (ModulesManager::invateEnabled()) {
        // The new customer's own code, then the inviter-code screen (or the first screen).
        InvaiteSetting::create()->makeMyCode();
        InvaiteSetting::getInvaitorCode(this, guestScreensBelow());
        return;
    }
    // With no navigation controller, nothing happens.
    if (platform::NavigationController *nav = navigationController())
        nav->popToRootViewController();
}

// ---- Profile edit ----

void VCProfRegister::handleEditResult(const QJsonValue &reply)
{
    // The spinner stops before the reply is read, whatever the outcome.
    stopLoading();
    const std::optional<QJsonValue> result =
        acceptedResult(reply, QStringLiteral("ویرایش انجام نشد. لطفا دوباره تلاش کنید"));
    if (!result)
        return;
    Toasts::show(QStringLiteral("حساب کاربری شما ویرایش شد"));
    // A reply without the customer record keeps the stored one: the customer stays who they
    // were.
    if (const std::optional<QJsonObject> customer =
            CustomerRecord::of(json::member(*result, QStringLiteral("customer")))) {
        UserSetting user;
        // The customer record and the meta from the reply replace the stored ones.
        user.setCustomer(*customer);
        user.setUserMeta(json::member(*result, QStringLiteral("meta")));
    } else {
        platform::Log::write(QStringLiteral("The edit reply has no customer record"));
    }
    // The screen leaves after any accepted edit, with or without a record.
    leave();
}

void VCProfRegister::stopLoading()
{
    m_loading->stopAnimating();
}
