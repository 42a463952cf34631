/*
 * Turns JSON text into an object or list and writes objects and lists back as text with its own
 * writer. write appends to one output text as it recurses, with the depth choosing the indentation
 * and -1 meaning compact at every level. Any value JSON cannot hold ends the whole write, and
 * dic2Json logs the reason and gives none, discarding what was written so far.
 */
#include "ParseData.h"

#include <platform/Log.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

QString quoted(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += u'"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case u'\b':
            out += QLatin1String("\\b");
            break;
        case u'\f':
            out += QLatin1String("\\f");
            break;
        default:
            if (c.unicode() < 0x20)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

// Writes value at the given depth (depth -1: compact, no blanks or line breaks); false when
// something cannot be expressed in JSON.
bool write(const QJsonValue &value, int depth, QString &out, QString &error)
{
    // In compact mode inner stays -1, so nested values are compact too; at depth 1 members are
    // indented four spaces and the closing bracket two.
    const bool compact = depth < 0;
    const QString indent(compact ? 0 : 2 * (depth + 1), u' ');
    const QString closing(compact ? 0 : 2 * depth, u' ');
    const QLatin1String open = compact ? QLatin1String("") : QLatin1String("\n");
    const QLatin1String separator = compact ? QLatin1String(",") : QLatin1String(",\n");
    const QLatin1String last = compact ? QLatin1String("") : QLatin1String("\n");
    const QLatin1String colon = compact ? QLatin1String(":") : QLatin1String(" : ");
    const int inner = compact ? depth : depth + 1;
    switch (value.type()) {
    case QJsonValue::Null:
        out += QLatin1String("null");
        return true;
    case QJsonValue::Bool:
        out += value.toBool() ? QLatin1String("true") : QLatin1String("false");
        return true;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // NaN and infinity have no JSON form and fail the whole write.
        if (!std::isfinite(d)) {
            error = QStringLiteral("Invalid number value in JSON write");
            return false;
        }
        // A whole-number double is written without a fraction: 3.0 gives "3", while 2.5 fails the
        // comparison and is written in its shortest form "2.5".
        const qint64 i = value.toInteger();
        out += double(i) == d ? QString::number(i)
                              : QString::number(d, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    case QJsonValue::String:
        out += quoted(value.toString());
        return true;
    case QJsonValue::Array: {
        const QJsonArray a = value.toArray();
        if (a.isEmpty()) {
            out += QLatin1String("[]");
            return true;
        }
        // Every element but the last is followed by the separator; the last is followed by a line
        // break, so the closing bracket starts its own line.
        out += u'[' + open;
        for (qsizetype i = 0; i < a.size(); ++i) {
            out += indent;
            if (!write(a.at(i), inner, out, error))
                return false;
            out += i + 1 < a.size() ? separator : last;
        }
        out += closing + u']';
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        if (o.isEmpty()) {
            out += QLatin1String("{}");
            return true;
        }
        out += u'{' + open;
        qsizetype n = 0;
        // Members come out in the object's key order.
        for (auto it = o.begin(); it != o.end(); ++it, ++n) {
            out += indent + quoted(it.key()) + colon;
            if (!write(it.value(), inner, out, error))
                return false;
            out += n + 1 < o.size() ? separator : last;
        }
        out += closing + u'}';
        return true;
    }
    // An undefined value anywhere in the tree fails the write.
    case QJsonValue::Undefined:
        error = QStringLiteral("Invalid type in JSON write (undefined)");
        return false;
    }
    // Any other value type fails the write.
    return false;
}

} // namespace

QJsonValue ParseData::toDic(const QString &text) const
{
    // Only a null text is treated as missing; an empty text goes to the parser and fails there.
    if (text.isNull())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    // Only an object or a list at the top level is returned; anything else is undefined.
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

QJsonValue ParseData::toDic(const std::optional<QString> &text) const
{
    return text ? toDic(*text) : QJsonValue(QJsonValue::Undefined);
}

QJsonValue ParseData::toDic(const QJsonValue &textValue) const
{
    return textValue.isString() ? toDic(textValue.toString()) : QJsonValue(QJsonValue::Undefined);
}

std::optional<QString> ParseData::dic2Json(const QJsonValue &value, JsonFormat format) const
{
    QString out;
    QString error;
    // A top-level value that is neither object nor list is refused before writing.
    if (!value.isObject() && !value.isArray())
        error = QStringLiteral("Invalid top-level type in JSON write");
    else if (write(value, format == JsonFormat::Compact ? -1 : 0, out, error))
        return out;
    // Every failure, a bad top level included, is logged before none is returned.
    platform::Log::write(QStringLiteral("Got an error: %1").arg(error));
    return std::nullopt;
}
