/*
 * Runs the fixed order form: nine text fields, a login button and a spacer that hides the
 * keyboard, all in a LinearLayout above a submit button. viewDidLoad creates the fields from one
 * table, sets up the province picker and lays out the form. It then chains Enter through the
 * fields to click_submit and checks each required field as it is left. viewDidAppear refills the
 * form from the stored customer record when someone is logged in. click_submit shows each error at
 * its field, and only when all checks pass does BuildRequest assemble the address and note and
 * segue on with the request.
 */
#include "VCSubmitOrder.h"

#include <views/ViewStyle.h>
#include "OrderRequest.h"
#include "VCSubmitOrders2.h"

#include <core/AppSetting.h>
#include <platform/DownPicker.h>
#include <core/Json.h>
#include <core/Navigator.h>
#include <core/UserSetting.h>

#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/ReturnKeys.h>
#include <platform/Window.h>

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::FloatingTextField;
using platform::Log;

namespace {

// Side margin: fields and the login button are sized to the screen width less twice this.
constexpr int FieldMargin = 16;
// Room above the form's first row, so that its caption stands clear of the bar.
constexpr int FormTopMargin = 12;

const QString NameMissing = QStringLiteral("نام را وارد کنید");
const QString FamilyMissing = QStringLiteral("نام خانوادگی را وارد کنید");
const QString TellMissing = QStringLiteral("تلفن را وارد کنید");
const QString TellInvalid = QStringLiteral("فرمت تلفن صحیح نیست");
const QString StateMissing = QStringLiteral("استان را وارد کنید");
const QString CityMissing = QStringLiteral("شهر را وارد کنید");
const QString AddressMissing = QStringLiteral("آدرس را وارد کنید");
const QString EmailInvalid = QStringLiteral("فرمت ایمیل صحیح نیست");
const QString PostcodeInvalid = QStringLiteral("فرمت کد پستی صحیح نیست");

// The "id" of the province at index of the shop's list; none for no province.
QJsonValue stateId(const QJsonArray &states, int index)
{
    // An index of -1 (no choice) or one past the list gives a null QJsonValue, which click_submit
    // counts as no province.
    return index >= 0 && index < states.size()
               ? json::member(states.at(index), QStringLiteral("id"))
               : QJsonValue();
}

} // namespace

VCSubmitOrder::VCSubmitOrder(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

VCSubmitOrder::~VCSubmitOrder() = default;

QList<FloatingTextField *> VCSubmitOrder::fields() const
{
    // The fields in form order. Layout, fonts, the Enter chain and widths all walk this list, so a
    // new field must be added here too.
    return {m_txtName,  m_txtFamily,  m_txtEmail, m_txtTell, m_txtOstan,
            m_txtShahr, m_txtAddress, m_txtCodp,  m_txtDesc};
}

void VCSubmitOrder::viewDidLoad()
{
    // One row per field: where to store it, the object name checkFilled uses to find its message,
    // its placeholder and its input kind.
    const struct
    {
        FloatingTextField **field;
        const char *name;
        QString placeholder;
        FloatingTextField::InputKind kind;
    } fieldTable[] = {
        {&m_txtName, "txt_name", QStringLiteral("نام"), FloatingTextField::InputKind::Text},
        {&m_txtFamily, "txt_family", QStringLiteral("نام خانوادگی"),
         FloatingTextField::InputKind::Text},
        {&m_txtEmail, "txt_email", QStringLiteral("ایمیل"), FloatingTextField::InputKind::Email},
        {&m_txtTell, "txt_tell", QStringLiteral("تلفن"), FloatingTextField::InputKind::Phone},
        {&m_txtOstan, "txt_ostan", QStringLiteral("استان"), FloatingTextField::InputKind::Text},
        {&m_txtShahr, "txt_shahr", QStringLiteral("شهر"), FloatingTextField::InputKind::Text},
        {&m_txtAddress, "txt_address", QStringLiteral("آدرس"), FloatingTextField::InputKind::Text},
        {&m_txtCodp, "txt_codp", QStringLiteral("کد پستی"), FloatingTextField::InputKind::Number},
        {&m_txtDesc, "txt_desc", QStringLiteral("توضیحات سفارش"),
         FloatingTextField::InputKind::Text},
    };
    for (const auto &entry : fieldTable) {
        *entry.field = new FloatingTextField;
        (*entry.field)->setObjectName(QString::fromLatin1(entry.name));
        (*entry.field)->setInputKind(entry.kind);
        ViewStyle::setFieldLook(*entry.field, entry.placeholder);
    }
    m_btnLogin = new QPushButton(LoginTitle);
    m_btnLogin->setObjectName(QStringLiteral("btnLogin"));
    m_btnLogin->setFixedHeight(44);
    connect(m_btnLogin, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::current())
            navigator->openLoginForOrder(this);
    });
    // The room at the end of the form: a tap there puts the keyboard away.
    m_btnHidkb = new QPushButton;
    m_btnHidkb->setObjectName(QStringLiteral("btn_hidkb"));
    m_btnHidkb->setFlat(true);
    m_btnHidkb->setFixedHeight(80);
    m_btnHidkb->setFocusPolicy(Qt::NoFocus);
    connect(m_btnHidkb, &QPushButton::clicked, this,
            [this] { FloatingTextField::endEditing(this); });

    m_form = new platform::LinearLayout(this);
    m_form->setObjectName(QStringLiteral("view_form_holder"));
    m_btnSubmit = new QPushButton(SubmitTitle, this);
    m_btnSubmit->setObjectName(QStringLiteral("btn_submit"));
    m_btnSubmit->setFixedHeight(ViewStyle::SubmitHeight);
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { click_submit(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_form, 1);
    column->addWidget(m_btnSubmit);

    // Order matters: the picker needs m_txtOstan to exist, and setLinerForm adds the fields and
    // buttons created above to m_form.
    prepareFontColors();
    prepareStatesPicker();
    setLinerForm();

    // Every field but the province has the Done bar; Enter goes on to the next field that is
    // shown (on the province it opens the wheel, and chooses there and goes on), and from the
    // last one submits.
    QList<QLineEdit *> chain;
    for (FloatingTextField *field : fields()) {
        chain.append(field);
        if (field != m_txtOstan)
            field->setHasDoneBar(true);
        // The post code and description are not checked on leaving: neither is required.
        if (field != m_txtCodp && field != m_txtDesc) {
            connect(field, &FloatingTextField::editingEnded, this,
                    [this, field] { fieldLeft(field); });
        }
    }
    platform::chainReturnKeys(chain, [this] { click_submit(); });
    m_txtName->setErrorSpacing(1);
}

void VCSubmitOrder::prepareFontColors()
{
    const AppSetting apps;
    apps.setAllFonts(this, 12);
    // The button's and fields' fonts are set after the whole screen's, so their own sizes are not
    // overwritten.
    apps.setAllFonts(m_btnSubmit, 15);
    for (FloatingTextField *field : fields())
        apps.setAllFonts(field, 14);
    ViewStyle::setBackground(this, ViewStyle::color(ColorKey::GeneralMainBg));
    ViewStyle::setButtonColors(m_btnSubmit, ViewStyle::color(ColorKey::SubmitOrderBg),
                               ViewStyle::color(ColorKey::SubmitOrderText));
    apps.setAllFonts(m_btnLogin, 14);
    ViewStyle::setButtonColors(m_btnLogin, Qt::transparent,
                               ViewStyle::color(ColorKey::GeneralActionBarBg));
}

void VCSubmitOrder::prepareStatesPicker()
{
    const AppSetting apps;
    m_arrStates = json::array(apps.getStates());
    m_arrStatesName = apps.getStatesNames();
    // With no province names the picker is never created, so m_statesPicker stays null and each
    // edit stores the trimmed typed text in m_selectedState.
    if (m_arrStatesName.isEmpty()) {
        // Without the shop's provinces the province is typed; the request carries the text.
        Log::write(QStringLiteral("The settings list no provinces: the province is typed"));
        connect(m_txtOstan, &QLineEdit::textEdited, this,
                [this](const QString &text) { m_selectedState = text.trimmed(); });
        return;
    }
    m_statesPicker = new DownPicker(m_txtOstan, m_arrStatesName, this);
    m_statesPicker->showArrowImage(false);
    m_statesPicker->setPlaceholder(QStringLiteral("استان"));
    connect(m_statesPicker, &DownPicker::valueChanged, this, [this] { state_Selected(); });
}

void VCSubmitOrder::state_Selected()
{
    // Gives -1 without a picker; otherwise the id is looked up in m_arrStates at the picker's
    // index.
    const int index = m_statesPicker ? m_statesPicker->selectedIndex() : -1;
    Log::write(QStringLiteral("Selected Index = %1").arg(index));
    m_selectedState = stateId(m_arrStates, index);
    // Only a real choice clears the field's error; no choice leaves any shown error in place.
    if (index >= 0)
        m_txtOstan->setErrorText(QString());
}

void VCSubmitOrder::setLinerForm()
{
    // The login state read here sets the first layout; prepareUserInfo reads it again on each
    // appearance.
    m_hasLogin = UserSetting().hasLogin();
    m_form->setLayoutOffset(QPoint(0, FormTopMargin));
    m_form->addView(m_btnLogin);
    for (FloatingTextField *field : fields())
        m_form->addView(field, QMargins(0, 2, 0, 2));
    m_form->addView(m_btnHidkb);
    m_btnLogin->setVisible(!m_hasLogin);
    // A logged-in customer's e-mail field is hidden; its value comes from the stored record.
    m_txtEmail->setVisible(!m_hasLogin);
    // Widths wait until the screen has a size. The spacer spans the full width, while fields and
    // the login button lose FieldMargin on each side; a 390-wide screen gives 358-wide fields.
    platform::Screen::whenSized(this, [this] {
        const int width = platform::Screen::width();
        for (FloatingTextField *field : fields())
            field->setFixedWidth(width - 2 * FieldMargin);
        m_btnLogin->setFixedWidth(width - 2 * FieldMargin);
        m_btnHidkb->setFixedWidth(width);
    });
}

void VCSubmitOrder::viewDidAppear()
{
    // Runs on each appearance, so coming back from the login screen shows the form for the new
    // login state.
    prepareUserInfo();
}

void VCSubmitOrder::prepareUserInfo()
{
    m_hasLogin = UserSetting().hasLogin();
    m_btnLogin->setVisible(!m_hasLogin);
    m_txtEmail->setVisible(!m_hasLogin);
    if (!m_hasLogin)
        return;
    // A missing record gives an empty object, so each field is set from a key the record does not
    // have.
    const QJsonObject record = UserSetting().getCustomer().value_or(QJsonObject());
    const struct
    {
        FloatingTextField *field;
        const char *key;
    } prefill[] = {{m_txtName, "first_name"}, {m_txtFamily, "last_name"}, {m_txtTell, "phone"},
                   {m_txtShahr, "city"},      {m_txtAddress, "address"},  {m_txtCodp, "postcode"},
                   {m_txtEmail, "email"}};
    for (const auto &entry : prefill)
        entry.field->setText(json::text(record, QString::fromLatin1(entry.key)));
    const QString state = json::text(record, QStringLiteral("state"));
    // The province is matched by its exact name, and a name listed twice ends on the later index.
    // With no picker the loop does not run and the typed province is not filled.
    for (qsizetype i = 0; m_statesPicker && i < m_arrStatesName.size(); ++i) {
        if (m_arrStatesName.at(i) == state) {
            m_statesPicker->setSelectedIndex(int(i));
            Log::write(QStringLiteral("OK STATE"));
        }
    }
}

bool VCSubmitOrder::checkFilled(FloatingTextField *field)
{
    // Messages are keyed by the object names set in viewDidLoad. A field not listed here (e-mail,
    // post code, description) gets an empty error text even when it is blank.
    static const QHash<QString, QString> messages = {
        {QStringLiteral("txt_name"), NameMissing},
        {QStringLiteral("txt_family"), FamilyMissing},
        {QStringLiteral("txt_tell"), TellMissing},
        {QStringLiteral("txt_ostan"), StateMissing},
        {QStringLiteral("txt_shahr"), CityMissing},
        {QStringLiteral("txt_address"), AddressMissing},
    };
    // A field holding only spaces counts as empty.
    const bool filled = !field->text().trimmed().isEmpty();
    field->setErrorText(filled ? QString() : messages.value(field->objectName()));
    return filled;
}

void VCSubmitOrder::fieldLeft(FloatingTextField *field)
{
    if (field == m_txtEmail)
        field->setErrorText(QString());
    else if (field != m_txtOstan)
        checkFilled(field);
}

void VCSubmitOrder::click_submit()
{
    // Each check runs before "&& ok", so every field is checked and shows its error even after an
    // earlier one has failed.
    bool ok = checkFilled(m_txtName);
    ok = checkFilled(m_txtFamily) && ok;
    // The phone's format is tested only when it is filled; an empty phone already got TellMissing
    // from checkFilled, which hasError then reports.
    if (checkFilled(m_txtTell) && !AppSetting::IsValidPhone(m_txtTell->text().trimmed())) {
        m_txtTell->setErrorText(TellInvalid);
        ok = false;
    } else {
        ok = !m_txtTell->hasError() && ok;
    }
    // The province sent is the one the field shows: Cancel (or Escape) on the wheel puts the
    // earlier one back without a word.
    if (m_statesPicker)
        m_selectedState = stateId(m_arrStates, m_statesPicker->selectedIndex());
    // Both the shown text and the id must be non-empty. Without a picker m_selectedState is the
    // typed text, so a typed province passes on that text.
    const bool stateChosen = !m_txtOstan->text().trimmed().isEmpty() &&
                             !json::toText(m_selectedState).trimmed().isEmpty();
    m_txtOstan->setErrorText(stateChosen ? QString() : StateMissing);
    ok = stateChosen && ok;
    ok = checkFilled(m_txtShahr) && ok;
    ok = checkFilled(m_txtAddress) && ok;
    // A logged-in customer's e-mail comes from the record, in a field the customer cannot see
    // or correct: it goes as it is.
    const QString email = m_txtEmail->text().trimmed();
    // An empty e-mail is accepted; only a non-empty one is tested for format.
    const bool emailOk = m_hasLogin || email.isEmpty() || AppSetting::IsValidEmail(email);
    m_txtEmail->setErrorText(emailOk ? QString() : EmailInvalid);
    ok = emailOk && ok;
    const QString postcode = m_txtCodp->text().trimmed();
    // An invalid post code returns at once, whatever ok holds; the other errors have already been
    // shown above.
    if (!postcode.isEmpty() && !AppSetting::IsValidPostCode(postcode)) {
        m_txtCodp->setErrorText(PostcodeInvalid);
        return;
    }
    m_txtCodp->setErrorText(QString());
    if (ok)
        BuildRequest();
}

void VCSubmitOrder::BuildRequest()
{
    OrderRequest::Address fields;
    fields.firstName = m_txtName->text().trimmed();
    fields.lastName = m_txtFamily->text().trimmed();
    fields.address = m_txtAddress->text().trimmed();
    fields.city = m_txtShahr->text().trimmed();
    // Holds the chosen province's id from the shop's list, or the typed text when there is no
    // list.
    fields.state = m_selectedState;
    fields.phone = m_txtTell->text().trimmed();
    fields.postcode = m_txtCodp->text().trimmed();
    fields.email = m_txtEmail->text().trimmed();
    // The description goes into the note untrimmed.
    m_dicOrder = OrderRequest::build(OrderRequest::address(fields), m_txtDesc->text());
    performSegue(QStringLiteral("goNext"));
}

void VCSubmitOrder::prepareForSegue(const QString &identifier,
                                    platform::ViewController *destination, const QVariant &sender)
{
    Q_UNUSED(sender)
    auto *steps = qobject_cast<VCSubmitOrders2 *>(destination);
    // The request is handed over only on the goNext segue, and only to a VCSubmitOrders2.
    if (steps && identifier == QLatin1String("goNext"))
        steps->setDic_order(m_dicOrder);
}
