/*
 * Builds the order lookup screen: a field for the tracking code, a search button and a load-state
 * view under them. Pressing Enter in the field and tapping the button both go through clickSubmit.
 * clickSubmit refuses an empty code with a toast and otherwise calls lookUp. lookUp puts the state
 * view into loading, asks OrderQuery on the screen's own request lane and keeps the first matching
 * order in m_selectedOrder. It segues to the detail screen only when an order was found, and a
 * failure offers a retry of the same code. prepareForSegue then hands the kept order to
 * VCOrderDetail.
 */
#include "VCOrderByID.h"

#include <views/ViewStyle.h>
#include <core/OrderQuery.h>
#include "OrderRecord.h"
#include "VCOrderDetail.h"

#include <core/AppSetting.h>
#include <core/Toasts.h>

#include <views/LoadStateView.h>

#include <platform/FloatingTextField.h>
#include <platform/ReturnKeys.h>

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Room for the reason above its button.
constexpr int StateHeight = 120;

} // namespace

VCOrderByID::VCOrderByID(QWidget *parent)
    : platform::ViewController(parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setTitle(ScreenTitle);
}

void VCOrderByID::viewDidLoad()
{
    m_txtOrderID = new platform::FloatingTextField(this);
    m_txtOrderID->setObjectName(QStringLiteral("txtOrderID"));
    m_txtOrderID->setHasDoneBar(true);
    // With one field in the chain, Enter on it submits, the same path the button takes.
    platform::chainReturnKeys({m_txtOrderID}, [this] { clickSubmit(); });
    m_btnSubmit = new QPushButton(SearchTitle, this);
    m_btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    m_btnSubmit->setFixedHeight(46);
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { clickSubmit(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 40, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_txtOrderID);
    column->addWidget(m_btnSubmit);
    m_state = LoadStateView::inLayout(this, NotFoundText);
    m_state->setObjectName(QStringLiteral("lookupState"));
    m_state->setMinimumHeight(StateHeight);
    column->addWidget(m_state);
    column->addStretch(1);
    // Styling runs last because it reaches m_txtOrderID and m_btnSubmit, which must exist by then.
    prepareAppreance();
}

void VCOrderByID::prepareAppreance()
{
    const AppSetting apps;
    apps.setAllFonts(this, 13);
    ViewStyle::setBackground(this, ViewStyle::color(ColorKey::GeneralMainBg));
    ViewStyle::setFieldLook(m_txtOrderID, Placeholder);
    ViewStyle::setButtonColors(m_btnSubmit, ViewStyle::color(ColorKey::GeneralActionBarBg),
                               ViewStyle::color(ColorKey::GeneralActionBarText));
}

void VCOrderByID::clickSubmit()
{
    const QString code = m_txtOrderID->text();
    // Only a truly empty string is refused; a code of spaces goes to the query unchanged.
    if (code.isEmpty()) {
        Toasts::show(EmptyCodeText);
        return;
    }
    lookUp(code);
}

void VCOrderByID::lookUp(const QString &code)
{
    m_state->loading();
    OrderQuery::byTrackingCode(
        this, m_lookupLane, code,
        [this](const QJsonValue &orders) {
            m_selectedOrder = OrderRecord::foundOrder(orders);
            // The flag tells the state view whether the search came back empty, so an unmatched
            // code stays on this screen with no segue.
            m_state->loaded(m_selectedOrder.isEmpty());
            if (!m_selectedOrder.isEmpty())
                performSegue(QStringLiteral("goOrderDetail"));
        },
        [this, code](const ShopFailure &failure) {
            // The retry captures the code by value, so it repeats this search even if the field
            // has been edited since.
            m_state->failed(failure, [this, code] { lookUp(code); });
        });
}

void VCOrderByID::prepareForSegue(const QString &identifier, platform::ViewController *destination,
                                  const QVariant &sender)
{
    Q_UNUSED(sender)
    auto *detail = qobject_cast<VCOrderDetail *>(destination);
    // The order is handed over only for the detail segue, and only when the destination really is
    // a VCOrderDetail.
    if (detail && identifier == QLatin1String("goOrderDetail"))
        detail->setDic_orders(m_selectedOrder);
}
