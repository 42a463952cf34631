#pragma once

#include "demoshop/Catalogue.h"
#include "demoshop/CheckoutRules.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace demoshop {

// What an order request comes to, worked out by the shop itself from its catalogue, the
// stock that standing orders leave, the shipping zone of the province and its coupons. Of the
// request only the items (product, variation, quantity), the province, the coupon code and the
// chosen payment and shipping ids are read; amounts, "set_paid" and titles it carries are not.
// All money is whole units in 64 bits; a sum that would not fit is refused.
class OrderQuote final
{
public:
    struct Line
    {
        int productId = 0;
        int variationId = 0; // 0: none
        QString name;
        qint64 quantity = 0;
        qint64 price = 0; // per unit
        qint64 total = 0;
    };

    // The coupon code is "coupon_code" when asked (a coupon try), else the code of the first
    // "coupon_lines" entry.
    enum class CouponFrom { CouponLines, CouponCode };

    [[nodiscard]] static OrderQuote make(const QJsonObject &request, const Catalogue &catalogue,
                                         const CheckoutRules &rules,
                                         const Catalogue::UnitsTaken &taken,
                                         CouponFrom couponFrom = CouponFrom::CouponLines);

    std::vector<Line> lines;
    // Why the items cannot be ordered as they are (Persian, for the customer); empty when they
    // can. Lines that cannot be priced are left out of the sums.
    QStringList itemProblems;

    QString stateId; // the shipping province's id as a text
    const CheckoutRules::Zone *zone = nullptr;
    qint64 subtotal = 0;

    QString couponCode;                            // as asked, trimmed; empty: none
    const CheckoutRules::Coupon *coupon = nullptr; // set only when it applies to this cart
    QString couponProblem;                         // why the asked coupon does not apply
    qint64 discount = 0;
    qint64 tax = 0;

    const CheckoutRules::PaymentMethod *method = nullptr; // the chosen one, when the zone has it
    QString methodId;
    const CheckoutRules::Rate *rate = nullptr; // the chosen one, when the zone has it
    QString rateId;

    // Subtotal less discount plus tax: what the order costs before shipping.
    [[nodiscard]] qint64 payment() const { return subtotal - discount + tax; }
    [[nodiscard]] qint64 shipping() const { return rate ? rate->cost : 0; }
    [[nodiscard]] qint64 total() const { return payment() + shipping(); }

    // Everything that stops the order from being placed: the item problems, a coupon that
    // does not apply, a payment method the zone does not offer, a missing or unknown rate
    // where the zone has rates.
    [[nodiscard]] QStringList orderProblems() const;
};

// A whole number from a JSON number or a text of digits (with an optional sign); none for
// anything else.
[[nodiscard]] std::optional<qint64> wholeValue(const QJsonValue &value);
// A text from a JSON text or number (a province id may be either); empty otherwise.
[[nodiscard]] QString textValue(const QJsonValue &value);

} // namespace demoshop
