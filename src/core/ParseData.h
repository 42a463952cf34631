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

    // Pretty-printed JSON: one member or element per line, two-space indentation, UTF-8.
    // A value that JSON cannot express logs "Got an error: ..." and gives none.
    [[nodiscard]] std::optional<QString> dic2Json(const QJsonValue &value) const;

    // The products of a reply's "products" list, in order; empty when there is none.
    [[nodiscard]] QList<ObjProduct> toProduct(const QString &reply) const;
};
