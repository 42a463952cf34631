/*
 * Builds the order form the shop defines into a LinearLayout and turns its answers into the order
 * request for the submission steps. viewDidLoad lays out the form above a submit button and calls
 * BuildForm. BuildForm fills the form from SettingProfOrder's document for the current login state
 * and places an element only when its "display" is "1". The submit button and Enter on the last
 * field both run BuildRequest. BuildRequest stops when the form gives no answers, builds the
 * request with orderRequest and pushes VCSubmitOrders2 with it.
 */
#include "VCProfOrder.h"

#include <views/ViewStyle.h>
#include "OrderRequest.h"
#include "VCSubmitOrders2.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/SettingProfOrder.h>
#include <core/UserSetting.h>

#include <platform/FloatingTextField.h>
#include <platform/LinearLayout.h>
#include <platform/NavigationController.h>
#include <platform/Storyboard.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The answers that fill the order's address, in the address's order.
const QStringList kAddressKeys{QStringLiteral("first_name"), QStringLiteral("last_name"),
                               QStringLiteral("address_1"),  QStringLiteral("city"),
                               QStringLiteral("state"),      QStringLiteral("phone"),
                               QStringLiteral("postcode"),   QStringLiteral("email"),
                               QStringLiteral("country"),    QStringLiteral("address_2")};
// This answer becomes the request's note instead of being sent in meta.
const QString kNote = QStringLiteral("customer_note");

} // namespace

VCProfOrder::VCProfOrder(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
}

void VCProfOrder::viewDidLoad()
{
    setTitle(ScreenTitle);
    m_linearLayoutView = new platform::LinearLayout(this);
    m_linearLayoutView->setObjectName(QStringLiteral("viewForm"));
    m_btnSubmit = new QPushButton(QStringLiteral("ادامه خرید"), this);
    m_btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    m_btnSubmit->setFixedHeight(50);
    m_btnSubmit->setFocusPolicy(Qt::NoFocus);
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { BuildRequest(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_linearLayoutView, 1);
    column->addWidget(m_btnSubmit);

    BuildForm();

    const AppSetting apps;
    apps.setAllFonts(this, 14);
    ViewStyle::setBackground(this, ViewStyle::color(ColorKey::GeneralMainBg));
    ViewStyle::setButtonColors(m_btnSubmit, ViewStyle::color(ColorKey::SubmitOrderBg),
                               ViewStyle::color(ColorKey::SubmitOrderText));
    apps.setNavigationStyle(this);
}

void VCProfOrder::BuildForm()
{
    // The room at the end of the form: a tap there puts the keyboard away.
    auto *hideKeyboard = new QPushButton;
    hideKeyboard->setObjectName(QStringLiteral("btnHideKB"));
    hideKeyboard->setFlat(true);
    hideKeyboard->setFixedHeight(80);
    hideKeyboard->setFocusPolicy(Qt::NoFocus);
    ViewStyle::setTextButton(hideKeyboard);
    connect(hideKeyboard, &QPushButton::clicked, this,
            [this] { platform::FloatingTextField::endEditing(this); });

    m_form.build(
        m_linearLayoutView, SettingProfOrder().getFrom(UserSetting().hasLogin()),
        [](const QJsonObject &element) {
            // Any other value, a missing one included, places the element as hidden.
            return json::text(element, QStringLiteral("display")) == QLatin1String("1")
                       ? ServerForm::Place::Shown
                       : ServerForm::Place::Hidden;
        },
        hideKeyboard);

    m_form.chainReturnKeys([this] { BuildRequest(); });
}

QJsonObject VCProfOrder::orderRequest(const QJsonArray &answers)
{
    // The fixed form's defaults ("0" for the post code, the e-mail, "IR") stand for the
    // elements the form does not have; an answer replaces its default, an empty one too.
    QJsonObject address = OrderRequest::address({});
    QString note;
    QJsonArray meta;
    // Example: answers for city, customer_note and a key of the shop's own, such as "floor", set
    // the address's city and the note, and the whole floor answer object goes into meta.
    for (const QJsonValue &answer : answers) {
        const QString key = json::text(answer, QStringLiteral("key"));
        const QString value = json::text(answer, QStringLiteral("val"));
        if (kAddressKeys.contains(key))
            address.insert(key, value);
        else if (key == kNote)
            note = value;
        else
            meta.append(answer);
    }
    // The state answer holds a province name; it is replaced with the id SettingProfOrder maps it
    // to before the request is built.
    address.insert(QStringLiteral("state"), SettingProfOrder().convertStateName2stateID(
                                                json::text(address, QStringLiteral("state"))));
    // An empty country answer replaces the default with an empty string, so "IR" is put back here.
    if (json::text(address, QStringLiteral("country")).isEmpty())
        address.insert(QStringLiteral("country"), QStringLiteral("IR"));

    // The fixed form's request, the logged-in customer's credentials included: the shop takes
    // a payment from the wallet only with them.
    QJsonObject request = OrderRequest::build(address, note);
    request.insert(QStringLiteral("meta"), meta);
    return request;
}

void VCProfOrder::BuildRequest()
{
    platform::FloatingTextField::endEditing(this);
    const std::optional<QJsonArray> answers = m_form.answers();
    // Without answers from the form nothing is built and no screen is pushed.
    if (!answers)
        return;
    m_dicOrder = orderRequest(*answers);
    // The back title is set before the push, so the next screen's back button shows this screen's
    // title.
    setBackBarButtonTitle(ScreenTitle);
    platform::ViewController *next = platform::Storyboard::named(QStringLiteral("Main"))
                                         .instantiate(QStringLiteral("VCSubmitOrders2"));
    // With no controller from the storyboard or no navigation controller, the new controller is
    // deleted, since nothing else would own it.
    if (!next || !navigationController()) {
        delete next;
        return;
    }
    if (auto *steps = qobject_cast<VCSubmitOrders2 *>(next))
        steps->setDic_order(m_dicOrder);
    navigationController()->pushViewController(next);
}
