#pragma once

#include <QString>

// Prices as the screens show them, and the checks of what the customer types.
class Formatting final
{
public:
    Formatting() = delete;

    // Grouped price text followed by a blank and the currency unit ("DEFAULT_UNIT_APP"), the
    // number in reading order (platform::ReadingOrder): for labels.
    [[nodiscard]] static QString priceFormator(const QString &price);
    // A product's price to show: the grouped number text, a blank and the currency unit, the
    // number in reading order; the empty text for an empty text (a product without a price).
    [[nodiscard]] static QString productPrice(const QString &number);
    // A price range to show, "90,000 - 120,000 تومان", each number in reading order.
    [[nodiscard]] static QString productPriceRange(qint64 min, qint64 max);
    // Grouped decimal text of an amount, without unit.
    [[nodiscard]] static QString priceSeperatorInt(qint64 value);

    // The whole text is a name, "@", labels of ASCII letters, digits and "-" each followed by
    // ".", and an ending of at least two ASCII letters.
    [[nodiscard]] static bool IsValidEmail(const QString &text);
    // Only the ASCII digits (the empty text passes).
    [[nodiscard]] static bool IsValidPostCode(const QString &text);
    // Exactly 11 ASCII digits.
    [[nodiscard]] static bool IsValidPhone(const QString &text);
};
