/*
 * Turns amounts into shown price texts by grouping digits with groupThousands and adding the
 * shop's unit through withUnit. It also checks typed e-mails, post codes and phone numbers with
 * plain character rules.
 */
#include "Formatting.h"

#include "PriceText.h"
#include "ShopSettings.h"

#include <platform/ReadingOrder.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

bool onlyAsciiDigits(const QString &text)
{
    // The explicit range keeps out non-ASCII digits such as Persian ones.
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// An amount followed by a blank and the currency unit, its numbers in reading order.
QString withUnit(const QString &amount)
{
    const QString unit = ShopSettings::getValueText(QStringLiteral("DEFAULT_UNIT_APP"));
    return platform::ReadingOrder::isolateNumbers(QStringLiteral("%1 %2").arg(amount, unit));
}

} // namespace

QString Formatting::priceFormator(const QString &price)
{
    QString text = price;
    // Every ".00" is removed, not only a trailing one, and then every quote mark, so
    // "\"12500.00\"" becomes "12500" before grouping.
    text.remove(QStringLiteral(".00"));
    text.remove(u'"');
    return withUnit(groupThousands(text));
}

QString Formatting::productPrice(const QString &number)
{
    return number.isEmpty() ? QString() : withUnit(groupThousands(number));
}

QString Formatting::productPriceRange(qint64 min, qint64 max)
{
    // Each bound is grouped on its own, but the unit is added once after the whole range.
    return withUnit(QStringLiteral("%1 - %2").arg(groupThousands(QString::number(min)),
                                                  groupThousands(QString::number(max))));
}

QString Formatting::priceSeperatorInt(qint64 value)
{
    return groupThousands(QString::number(value));
}

bool Formatting::IsValidEmail(const QString &text)
{
    // Compiled once and reused by every call; only a match of the whole text passes.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("^.+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2}[A-Za-z]*$")));
    return pattern.match(text).hasMatch();
}

bool Formatting::IsValidPostCode(const QString &text)
{
    return onlyAsciiDigits(text);
}

bool Formatting::IsValidPhone(const QString &text)
{
    // The size counts UTF-16 units, and any non-ASCII digit fails.
    return text.size() == 11 && onlyAsciiDigits(text);
}
