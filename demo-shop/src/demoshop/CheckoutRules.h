#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace demoshop {

// A checkout data file that does not describe what it should; the message names the file,
// the entry and the problem.
class CheckoutRulesError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// How the shop takes orders, as its data folder says (payment_methods.json,
// shipping_zones.json, coupons.json): the payment methods with the order status each gives,
// the shipping zones by province with their rates, tax and payment methods, and the coupons.
// Loaded once and never changed afterwards, so handlers may read it from any thread.
class CheckoutRules final
{
public:
    struct PaymentMethod
    {
        QString id;
        QString title;
        QString description;
        QString icon;        // empty: none
        QString orderStatus; // the status a new order paid this way starts in
        [[nodiscard]] bool isOnline() const { return orderStatus == QLatin1String("pending"); }
    };

    struct Rate
    {
        QString id;
        QString label;
        qint64 cost = 0;
    };

    struct Zone
    {
        QString name;
        QStringList states; // province ids; empty for the zone of every other province
        qint64 taxPercent = 0;
        QStringList paymentMethods; // ids, in the order offered
        std::vector<Rate> rates;
    };

    struct Coupon
    {
        int id = 0;
        QString code;         // lower case
        bool percent = false; // else a fixed amount off the cart
        qint64 amount = 0;
        qint64 minimumAmount = 0;   // the subtotal it needs
        qint64 maximumDiscount = 0; // 0: no cap
        bool expired = false;
    };

    // Throws CheckoutRulesError naming the first problem of the data.
    [[nodiscard]] static CheckoutRules load(const std::string &dataDir);

    // The zone of a province id (a text such as "8"); the catch-all zone when none names it.
    [[nodiscard]] const Zone &zoneFor(const QString &stateId) const;
    // The methods a zone offers, in its order.
    [[nodiscard]] std::vector<const PaymentMethod *> methodsFor(const Zone &zone) const;
    [[nodiscard]] const PaymentMethod *method(const QString &id) const;
    // The coupon whose code this is, ignoring letter case and surrounding blanks.
    [[nodiscard]] const Coupon *coupon(const QString &code) const;

    // Why the coupon cannot be used on a cart of this subtotal; none when it can.
    [[nodiscard]] static std::optional<QString> couponRefusal(const Coupon &coupon,
                                                              qint64 subtotal);
    // What the coupon takes off a cart of this subtotal (never more than the subtotal).
    [[nodiscard]] static qint64 couponDiscount(const Coupon &coupon, qint64 subtotal);

private:
    CheckoutRules() = default;

    std::vector<PaymentMethod> m_methods;
    std::vector<Zone> m_zones; // the catch-all zone last
    std::vector<Coupon> m_coupons;
};

} // namespace demoshop
