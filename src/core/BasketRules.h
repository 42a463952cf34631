#pragma once

#include <QString>

class ObjProduct;

// The shop's buying rules: how every screen changes the basket for a product. Each operation is
// given the product (for a variation: its parent, with the variation id; 0 for none), checks
// the shop times, the single-item rule and the stock in that order, shows the shared toast of
// the first that refuses, and otherwise changes the stored basket (BasketStore).
class BasketRules final
{
public:
    BasketRules() = delete;

    // Adds one unit; false (after a toast) when the shop times, the single-item rule or the
    // stock refuse it.
    static bool basketAdd(const ObjProduct &product, int variationId);
    // Takes one unit away (a line of one unit goes); always true.
    static bool basketSub(const ObjProduct &product, int variationId);
    // Sets the units of the line; a count below 1 removes it. A count that lowers the line (to
    // 1 or more) is always allowed; other counts pass the buying rules, and are false (after a
    // toast) when refused.
    static bool basketChange(const ObjProduct &product, int variationId, int count);
    // Removes the line; always true.
    static bool basketRemove(const ObjProduct &product, int variationId);

    static inline const QString OutOfTimeText =
        QStringLiteral("خرید محصول در این زمان امکان پذیر نیست");
    static inline const QString SingleItemText =
        QStringLiteral("شما مجاز به خرید یک واحد از این محصول هستید");
    static inline const QString OutOfStockText = QStringLiteral("محصول موجود نیست");
};
