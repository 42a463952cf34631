#include "VCOrderByID.h"

#include "CheckoutStyle.h"
#include "OrderQuery.h"
#include "OrderRecord.h"

#include <core/AppSetting.h>

#include <platform/FloatingTextField.h>
#include <platform/Spinner.h>

#include <QPushButton>
#include <QVBoxLayout>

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
    m_txtOrderID->setReturnAction(platform::FloatingTextField::ReturnAction::Submit);
    connect(m_txtOrderID, &platform::FloatingTextField::submitted, this,
            [this] { clickSubmit(); });
    m_btnSubmit = new QPushButton(SearchTitle, this);
    m_btnSubmit->setObjectName(QStringLiteral("btnSubmit"));
    m_btnSubmit->setFixedHeight(46);
    connect(m_btnSubmit, &QPushButton::clicked, this, [this] { clickSubmit(); });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 40, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_txtOrderID);
    column->addWidget(m_btnSubmit);
    column->addStretch(1);
    m_loading = new platform::Spinner(this);
    m_loading->setObjectName(QStringLiteral("loading"));
    prepareAppreance();
}

void VCOrderByID::prepareAppreance()
{
    const AppSetting apps;
    apps.setAllFonts(this, 13);
    CheckoutStyle::setBackground(this, CheckoutStyle::color("COLOR_GENERAL_MAIN_BG"));
    CheckoutStyle::setFieldLook(m_txtOrderID, Placeholder);
    CheckoutStyle::setButtonColors(m_btnSubmit, CheckoutStyle::color("COLOR_GENERAL_ACTIONBAR_BG"),
                                   CheckoutStyle::color("COLOR_GENERAL_ACTIONBAR_TXT"));
    m_loading->setColor(CheckoutStyle::color("COLOR_GENERAL_ACTIONBAR_BG"));
    m_loading->setCircleSize(25);
}

void VCOrderByID::clickSubmit()
{
    const QString code = m_txtOrderID->text();
    if (code.isEmpty()) {
        AppSetting::showToast(EmptyCodeText);
        return;
    }
    const quint64 lookup = ++m_lookup;
    m_loading->startAnimating();
    OrderQuery::byTrackingCode(
        this, code,
        [this, lookup](const QJsonValue &orders) {
            if (lookup != m_lookup)
                return;
            m_loading->stopAnimating();
            m_selectedOrder = OrderRecord::foundOrder(orders);
            if (m_selectedOrder.isEmpty()) {
                AppSetting::showToast(NotFoundText);
                return;
            }
            performSegue(QStringLiteral("goOrderDetail"));
        },
        [this, lookup] {
            if (lookup == m_lookup)
                m_loading->stopAnimating();
        });
}

void VCOrderByID::prepareForSegue(const QString &identifier, platform::ViewController *destination,
                                  const QVariant &sender)
{
    Q_UNUSED(sender)
    if (destination && identifier == QLatin1String("goOrderDetail"))
        destination->setProperty("dic_orders", m_selectedOrder);
}
