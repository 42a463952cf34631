#pragma once

#include "AccountScreen.h"

#include <core/OrderAttempt.h>
#include <core/ShopRequest.h>

#include <views/PaymentMethodList.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <optional>

class LoadStateView;
class QLabel;
class QPushButton;
namespace platform {
class FloatingTextField;
class LinearLayout;
class Spinner;
} // namespace platform

// Tops up the wallet: the customer types an amount and picks one of the shop's payment
// methods for a top-up; an amount within the settings' limits goes to the shop as a small
// order for the wallet product, whose payment page then opens in the system browser, and the
// screen goes back to where it came from. The methods show their loading, empty and failed
// state in their own place; a failed read asks again from its «تلاش دوباره».
//
// Every top-up goes out with the key of its attempt (OrderAttempt, the top-ups' own). After an
// unclear failure (the shop may have placed it) the attempt stays open, and the next tap first
// looks for it among the customer's latest orders: a found top-up goes on to its payment page
// as a placed one does, and only when none is found does the top-up go out again.
class VCWalletCharge final : public AccountScreen
{
    Q_OBJECT
public:
    static inline const QString ScreenTitle = QStringLiteral("شارژ کیف پول");
    static inline const QString AmountPlaceholder = QStringLiteral("مبلغ شارژ را وارد کنید");
    static inline const QString PayTitle = QStringLiteral("پرداخت");
    static inline const QString NoAmountText = QStringLiteral("میزان شارژ را وارد کنید");
    static inline const QString MinimumText = QStringLiteral("حداقل میزان شارژ %1 است");
    static inline const QString MaximumText = QStringLiteral("حداکثر میزان شارژ %1 است");
    static inline const QString ChooseMethodText =
        QStringLiteral("لطفا یکی از روش های پرداخت را انتخاب کنید");
    static inline const QString FailedText = QStringLiteral("درخواست شارژ با خطا مواجه شده است");
    static inline const QString NoMethodsText =
        QStringLiteral("روش پرداختی برای شارژ کیف پول در دسترس نیست");

    explicit VCWalletCharge(QWidget *parent = nullptr);
    ~VCWalletCharge() override;

    void clickPay();
    // The typed amount: its leading whole number (Persian and Arabic digits too), saturated;
    // 0 when there are no digits.
    [[nodiscard]] static qint64 typedAmount(const QString &text);

    [[nodiscard]] platform::FloatingTextField *txtAmount() const { return m_txtAmount; }
    [[nodiscard]] platform::TableView *tblPaymentMethods() const { return m_tblPaymentMethods; }
    [[nodiscard]] QLabel *lblPaymentInfo() const { return m_lblPaymentInfo; }
    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QString selectedMethodId() const { return m_methodId.value_or(QString()); }
    // The methods or the top-up order are on their way.
    [[nodiscard]] bool isBusy() const { return m_submitting || m_methodsLane.busy(); }

protected:
    void viewDidLoad() override;

private:
    void setApprance();
    void getPaymentMethods();
    void handlePaymentMethodsResult(const ShopReply &reply);
    void submitOrder(qint64 amount);
    void sendTopUp(qint64 amount);
    void lookForOpenTopUp(qint64 customerId, qint64 amount);
    // The sent request and its amount, for an attempt left open.
    void handleSubmitOrderResult(const QJsonValue &reply, const QJsonObject &request,
                                 qint64 amount);
    void prepareForPayment(qint64 orderId, const QString &orderKey);
    void chooseMethod(int row);

    QJsonArray m_arrPeymentMethods;
    std::optional<QString> m_methodId; // none until the list arrives
    QString m_methodTitle;
    RequestLane m_methodsLane;
    RequestLane m_lookupLane;
    const OrderAttempt m_topUps{OrderAttempt::Kind::TopUp};
    bool m_submitting = false;

    platform::LinearLayout *m_form = nullptr;
    platform::FloatingTextField *m_txtAmount = nullptr;
    QLabel *m_lblMethods = nullptr;
    PaymentMethodList *m_tblPaymentMethods = nullptr;
    LoadStateView *m_methodsState = nullptr;
    QLabel *m_lblPaymentInfo = nullptr;
    QPushButton *m_btnPay = nullptr;
    platform::Spinner *m_loading = nullptr;
};
