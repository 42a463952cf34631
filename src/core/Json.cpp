/*
 * Converts loosely typed JSON values to C++ values. Strings are read by prefix rules: leading
 * blanks, an optional sign, then digits, stopping at the first other character. Numbers are
 * clamped to the target type's range instead of overflowing. Missing or wrongly typed values give
 * zero, false, the empty text or undefined. The text readers are shared by the value converters,
 * and member, at, array and object let callers walk nested data without a type check at each
 * level.
 */
#include "Json.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace json {

namespace {

bool isSpace(QChar c)
{
    return c.isSpace();
}

// Reads an optional sign and the digits that follow, after leading blanks; stops at the first
// other character. Out-of-range values clamp to the type's limits.
qint64 leadingInteger(const QString &s, qint64 min, qint64 max)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    qint64 value = 0;
    bool clamped = false;
    for (; i < n && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        // After clamping, the remaining digits are still consumed but ignored, so the result stays
        // at the limit.
        if (clamped)
            continue;
        const int digit = s[i].unicode() - u'0';
        if (!negative) {
            // Checked before multiplying. With the int maximum 2147483647 and value 214748364,
            // digit 8 gives (2147483647 - 8) / 10 = 214748363, which the value exceeds, so it
            // clamps; digit 7 gives 214748364 and the value becomes exactly the maximum.
            if (value > (max - digit) / 10) {
                value = max;
                clamped = true;
            } else {
                value = value * 10 + digit;
            }
        } else {
            // Negative values are built downward so that the minimum, which has no positive
            // counterpart, can be reached. For int, value -214748364 with digit 8 gives (min + 8)
            // / 10 = -214748364, which is not below, so the result is -2147483648; digit 9
            // truncates to -214748363 and clamps.
            if (value < (min + digit) / 10) {
                value = min;
                clamped = true;
            } else {
                value = value * 10 - digit;
            }
        }
    }
    return value;
}

qint64 clampDouble(double d, qint64 min, qint64 max)
{
    // NaN fails every comparison, so it would slip past both limit tests; it reads as 0.
    if (std::isnan(d))
        return 0;
    // For qint64, double(max) rounds up to 2^63, so using >= also catches values the cast below
    // could not hold.
    if (d >= double(max))
        return max;
    if (d <= double(min))
        return min;
    return qint64(d); // truncates toward zero
}

QString numberText(const QJsonValue &v)
{
    const double d = v.toDouble();
    const qint64 i = v.toInteger();
    // A value an integer holds exactly is written without a decimal point: 3.0 gives "3". For 2.5
    // toInteger gives 0, which does not match, so it falls through.
    if (double(i) == d)
        return QString::number(i);
    // A whole number beyond qint64 is written out in full: "1e+20" would read back as 1.
    if (std::isfinite(d) && std::trunc(d) == d)
        return QString::number(d, 'f', 0);
    // The shortest text that reads back to the same double, such as "0.1" or "2.5".
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

int textToInt(const QString &s)
{
    return int(
        leadingInteger(s, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 textToInt64(const QString &s)
{
    return leadingInteger(s, std::numeric_limits<qint64>::min(),
                          std::numeric_limits<qint64>::max());
}

// Blanks and a sign are skipped as in leadingInteger, then leading zeros. The first remaining
// character decides: "007" and "yes" are true, while "0", "-0", "" and "no" are false.
bool textToBool(const QString &s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isSpace(s[i]))
        ++i;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    while (i < n && s[i] == u'0')
        ++i;
    if (i >= n)
        return false;
    const QChar c = s[i];
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

double textToDouble(const QString &s)
{
    // The longest prefix that reads as a decimal number.
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n && isSpace(s[i]))
        ++i;
    const qsizetype start = i;
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool digits = false;
    // The ASCII test limits isDigit to 0-9, matching the fraction loop below.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    // A lone sign or "." has no digits and reads as 0, but "5." and ".5" both read as numbers.
    if (i < n && s[i] == u'.') {
        ++i;
        while (i < n && s[i] >= u'0' && s[i] <= u'9') {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    // The exponent is taken only when a digit follows it, so "3e" and "3e+" both read as 3.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < n && s[j] >= u'0' && s[j] <= u'9') {
            while (j < n && s[j] >= u'0' && s[j] <= u'9')
                ++j;
            i = j;
        }
    }
    bool ok = false;
    const double d = s.mid(start, i - start).toDouble(&ok);
    // A failed reading or an infinite result gives 0.
    return ok && std::isfinite(d) ? d : 0.0;
}

QString toText(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double:
        return numberText(v);
    case QJsonValue::Bool:
        // Booleans become "1" and "0", which textToBool and textToInt read back to the same value.
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString();
    }
}

int toInt(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return textToInt(v.toString());
    case QJsonValue::Double: {
        const qint64 i = v.toInteger();
        // Values an integer holds exactly are clamped as integers. Fractions and values beyond
        // qint64 go through clampDouble, which truncates toward zero: 2.9 gives 2 and -2.9 gives
        // -2.
        if (double(i) == v.toDouble())
            return int(std::clamp<qint64>(i, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max()));
        return int(clampDouble(v.toDouble(), std::numeric_limits<int>::min(),
                               std::numeric_limits<int>::max()));
    }
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

qint64 toInt64(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return textToInt64(v.toString());
    case QJsonValue::Double: {
        const qint64 i = v.toInteger();
        if (double(i) == v.toDouble())
            return i;
        return clampDouble(v.toDouble(), std::numeric_limits<qint64>::min(),
                           std::numeric_limits<qint64>::max());
    }
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

bool toBool(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return textToBool(v.toString());
    case QJsonValue::Double:
        // Any nonzero number, negative or fractional, is true.
        return v.toDouble() != 0.0;
    case QJsonValue::Bool:
        return v.toBool();
    default:
        return false;
    }
}

double toDouble(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return textToDouble(v.toString());
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::Bool:
        return v.toBool() ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

QJsonValue member(const QJsonValue &object, const QString &key)
{
    // Non-objects, including undefined from an earlier member call, give undefined, so lookups can
    // chain without checks.
    if (!object.isObject())
        return QJsonValue(QJsonValue::Undefined);
    return object.toObject().value(key);
}

QJsonValue at(const QJsonValue &array, qsizetype index)
{
    if (!array.isArray())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonArray a = array.toArray();
    // Negative or past-the-end indexes give undefined, the same as a non-array.
    if (index < 0 || index >= a.size())
        return QJsonValue(QJsonValue::Undefined);
    return a.at(index);
}

QJsonArray array(const QJsonValue &v)
{
    return v.isArray() ? v.toArray() : QJsonArray();
}

QJsonObject object(const QJsonValue &v)
{
    return v.isObject() ? v.toObject() : QJsonObject();
}

std::optional<NumberReply> numberReply(const QString &reply)
{
    // Accepts an integer or decimal, optionally in quotes, with blanks around it. The
    // backreference \1 requires a closing quote exactly when there is an opening one: "\"12.5\""
    // matches as quoted, "12" as unquoted, and "\"12" fails.
    static const QRegularExpression number(
        QStringLiteral("^\\s*(\"?)(-?[0-9]+(?:\\.[0-9]+)?)\\1\\s*$"));
    const QRegularExpressionMatch match = number.match(reply);
    if (!match.hasMatch())
        return std::nullopt;
    // Capture 1 is the opening quote, so whether it is present records that the number came as a
    // string.
    return NumberReply{match.captured(2), !match.captured(1).isEmpty()};
}

} // namespace json
