#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// The one family of readers for values that come from the shop. Nothing the shop sends is
// trusted: a value of the wrong kind reads as the empty text, 0 or false, never as a crash.
// Numbers and texts read the way the shop's texts have always been read:
//   "2" reads 2, " 12abc" reads 12, "2.9" reads 2 as an integer, 2.9 reads 2;
//   1e20 reads as the text "100000000000000000000" and as the largest integer;
//   "true", "yes", "1" read true; "0", "no", "" read false;
//   null, arrays and objects read as the empty text, 0 and false.
namespace json {

[[nodiscard]] QString toText(const QJsonValue &v);
[[nodiscard]] int toInt(const QJsonValue &v);
[[nodiscard]] qint64 toInt64(const QJsonValue &v);
[[nodiscard]] bool toBool(const QJsonValue &v);
[[nodiscard]] double toDouble(const QJsonValue &v);

// The same readings of a text.
[[nodiscard]] int textToInt(const QString &s);
[[nodiscard]] qint64 textToInt64(const QString &s);
[[nodiscard]] bool textToBool(const QString &s);
[[nodiscard]] double textToDouble(const QString &s);

// A reply that is one number alone, bare or in double quotes, with blanks around it (12, "-3",
// "12.50"): the number as written, and whether it was quoted. Nothing for any other text.
struct NumberReply
{
    QString digits;
    bool quoted = false;
};
[[nodiscard]] std::optional<NumberReply> numberReply(const QString &reply);

// Safe access: a member of something that is not an object, or an index out of bounds, is
// undefined.
[[nodiscard]] QJsonValue member(const QJsonValue &object, const QString &key);
[[nodiscard]] QJsonValue at(const QJsonValue &array, qsizetype index);
[[nodiscard]] QJsonArray array(const QJsonValue &v);   // empty unless v is an array
[[nodiscard]] QJsonObject object(const QJsonValue &v); // empty unless v is an object

// Shorthands for the most common reads of a member.
[[nodiscard]] inline QString text(const QJsonValue &object, const QString &key)
{
    return toText(member(object, key));
}
[[nodiscard]] inline int integer(const QJsonValue &object, const QString &key)
{
    return toInt(member(object, key));
}
[[nodiscard]] inline qint64 integer64(const QJsonValue &object, const QString &key)
{
    return toInt64(member(object, key));
}
[[nodiscard]] inline bool boolean(const QJsonValue &object, const QString &key)
{
    return toBool(member(object, key));
}

} // namespace json
