#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

class ObjProduct;

// The JSON layer. Every failure gives "none" (an undefined value or no text), never an error.
class ParseData final
{
public:
    // The object or list that the text holds; undefined when the text is missing, is not JSON,
    // or holds something else at its top level.
    [[nodiscard]] QJsonValue toDic(const QString &text) const;
    [[nodiscard]] QJsonValue toDic(const std::optional<QString> &text) const;
    // A stored value that is not a text gives undefined too.
    [[nodiscard]] QJsonValue toDic(const QJsonValue &textValue) const;

    enum class JsonFormat {
        Indented, // one member or element per line, two-space indentation, "key" : value
        Compact,  // no blanks or line breaks at all: {"key":value}
    };
    // The JSON text of an object or list. A value that JSON cannot express logs
    // "Got an error: ..." and gives none.
    [[nodiscard]] std::optional<QString> dic2Json(const QJsonValue &value,
                                                  JsonFormat format = JsonFormat::Indented) const;

    // The products of a reply's "products" list, in order; empty when there is none.
    [[nodiscard]] QList<ObjProduct> toProduct(const QString &reply) const;
    // The same from a reply that is parsed already (a request's parsed object).
    [[nodiscard]] QList<ObjProduct> toProduct(const QJsonValue &reply) const;
    // The same, but none when the reply is not a product list at all (an error page, a cut-off
    // reply, an object without a "products" list): a failed page rather than an empty one.
    [[nodiscard]] std::optional<QList<ObjProduct>>
    toProductList(const std::optional<QString> &reply) const;

private:
    static std::optional<QList<ObjProduct>> productsOf(const QJsonValue &reply);
};
