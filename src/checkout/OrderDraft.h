#pragma once

#include <core/Amounts.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The order being built on the submission steps, apart from the screen that shows it: the
// order request the forms made, the payment methods and shipping rates the shop offers for it
// with the customer's choice of each, the coupon the shop accepted, the amounts the shop
// worked out, and the part the wallet pays. It makes the request bodies: the request is
// completed in place for every coupon try, rates request and submit (coupon, payment method,
// wallet, shipping line: each removed, then added for the current choice), and the order goes
// out under the key of its attempt (OrderAttempt).
class OrderDraft final
{
public:
    void setRequest(const QJsonObject &request) { m_request = request; }
    [[nodiscard]] const QJsonObject &request() const { return m_request; }

    // ---- Payment methods ----
    // The methods the shop offers (the objects of its list); none is chosen.
    void setPaymentMethods(const QJsonValue &methods);
    [[nodiscard]] const QJsonArray &paymentMethods() const { return m_paymentMethods; }
    // Chooses the method of this row; returns it (no object when there is no such row, and
    // the choice stays).
    QJsonValue choosePaymentMethod(int row);
    [[nodiscard]] const QString &paymentId() const { return m_paymentId; }

    // ---- Shipping rates and the shop's amounts ----
    // The shop's answer to the rates request: the rates (none chosen) and the amounts of the
    // order before shipping.
    void setRates(const QJsonValue &reply);
    [[nodiscard]] const QJsonArray &rates() const { return m_rates; }
    // Chooses the rate of this row; false when there is no such row (the choice stays).
    bool chooseRate(int row);
    [[nodiscard]] const QString &rateId() const { return m_rateId; }
    [[nodiscard]] qint64 shippingCost() const { return m_shippingCost; }
    // The shop offers rates and none is chosen.
    [[nodiscard]] bool lacksRate() const { return !m_rates.isEmpty() && m_rateId.isEmpty(); }

    // ---- Coupon ----
    enum class CouponAnswer {
        Accepted, // the shop takes it off: the coupon and its discount are kept
        Refused,  // the shop said no
        Unusable, // accepted without a code or an amount it takes off
    };
    // Takes the shop's answer to a coupon try; anything but an acceptance drops the coupon.
    CouponAnswer takeCouponAnswer(const QJsonValue &reply);
    [[nodiscard]] const std::optional<QJsonObject> &coupon() const { return m_coupon; }
    [[nodiscard]] qint64 discount() const { return m_discount; }

    // ---- Wallet ----
    void setWalletBalance(qint64 balance) { m_walletBalance = balance; }
    void setPayFromWallet(bool pay) { m_payFromWallet = pay; }
    // What the wallet pays of the order (0 when it is not used): as much as it holds.
    [[nodiscard]] qint64 walletPart() const;

    // ---- Totals ----
    // What the order costs with shipping.
    [[nodiscard]] qint64 total() const { return amounts::add(m_payment, m_shippingCost); }
    // The price summary, row by row: the caption and the amount.
    [[nodiscard]] QList<std::pair<QString, qint64>> summary() const;
    // Something is left to pay on the shop's payment page: a method that is paid online is
    // chosen and the wallet does not pay it all.
    [[nodiscard]] bool paysOnline() const;

    // ---- Request bodies ("in=" and the JSON of the request) ----
    // The payment methods' request: the request as it is.
    [[nodiscard]] QString methodsBody() const;
    // A coupon try of this code, with the logged-in customer's user name and password.
    QString couponBody(const QString &code);
    // The rates request: the request completed for the current choices.
    QString ratesBody();
    // The order itself: completed for the current choices, under its attempt's key. The
    // request and total that go out are kept as sent.
    QString orderBody();
    // The order last sent may have been placed: its attempt stays open until it is known. It is
    // the order as it went out, whatever the customer changed while it was on its way.
    void leaveAttemptOpen() const;

private:
    // Completes the request for the current choices (and without an attempt key).
    void complete();

    QJsonObject m_request;
    QJsonArray m_paymentMethods;
    QString m_paymentId;
    QString m_paymentTitle;
    QJsonArray m_rates;
    QString m_rateId;
    QString m_rateTitle;
    qint64 m_shippingCost = 0;
    qint64 m_kol = 0; // the items' prices
    qint64 m_tax = 0;
    qint64 m_discount = 0;
    qint64 m_payment = 0; // before shipping
    std::optional<QJsonObject> m_coupon;
    std::optional<qint64> m_walletBalance;
    bool m_payFromWallet = false;
    QJsonObject m_sent; // the last order request sent, with its key
    qint64 m_sentTotal = 0;
};
