#pragma once

#include <core/OrderQuery.h>

#include <core/ShopRequest.h>

#include <platform/ViewController.h>

#include <QJsonObject>
#include <QString>

class LoadStateView;
class QPushButton;
namespace platform {
class FloatingTextField;
} // namespace platform

// The order lookup: finds one order by the tracking code the customer types (sent as typed)
// and opens its detail. Below the button it shows the search's state: the spinner, the text
// for a code no order has, or the failure with «تلاش دوباره».
class VCOrderByID final : public platform::ViewController
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("پیگیری سفارش");
    static inline const QString Placeholder = QStringLiteral("کد رهگیری سفارش");
    static inline const QString SearchTitle = QStringLiteral("جستجوی سفارش");
    static inline const QString EmptyCodeText =
        QStringLiteral("لطفا کد رهگیری سفارش را وارد کنید");
    static inline const QString &NotFoundText = OrderQuery::NotFoundText;

    explicit VCOrderByID(QWidget *parent = nullptr);

    void clickSubmit();

    [[nodiscard]] platform::FloatingTextField *txtOrderID() const { return m_txtOrderID; }
    [[nodiscard]] QPushButton *btnSubmit() const { return m_btnSubmit; }
    [[nodiscard]] QJsonObject selected_order() const { return m_selectedOrder; }

protected:
    void viewDidLoad() override;
    void prepareForSegue(const QString &identifier, platform::ViewController *destination,
                         const QVariant &sender) override;

private:
    void prepareAppreance();
    void lookUp(const QString &code);

    QJsonObject m_selectedOrder;
    RequestLane m_lookupLane;
    platform::FloatingTextField *m_txtOrderID = nullptr;
    QPushButton *m_btnSubmit = nullptr;
    LoadStateView *m_state = nullptr;
};
