/*
 * Reads the records of a reply's "products" list into products. productsOf does the work;
 * toProductList keeps "not a product list" as none, while both toProduct forms turn that case into
 * an empty list.
 */
#include "ParseData.h"

#include "Json.h"
#include "ObjProduct.h"

QList<ObjProduct> ParseData::toProduct(const QString &reply) const
{
    return toProductList(reply).value_or(QList<ObjProduct>());
}

QList<ObjProduct> ParseData::toProduct(const QJsonValue &reply) const
{
    return productsOf(reply).value_or(QList<ObjProduct>());
}

std::optional<QList<ObjProduct>>
ParseData::toProductList(const std::optional<QString> &reply) const
{
    return productsOf(toDic(reply));
}

std::optional<QList<ObjProduct>> ParseData::productsOf(const QJsonValue &reply)
{
    const QJsonValue list = json::member(reply, QStringLiteral("products"));
    // A missing or non-list "products" gives none, while an empty list gives an empty list.
    if (!list.isArray())
        return std::nullopt;
    const QJsonArray records = list.toArray();
    QList<ObjProduct> products;
    products.reserve(records.size());
    for (const QJsonValue &record : records) {
        // An element that is not a product record gives no product rather than an empty one.
        if (record.isObject())
            products.append(ObjProduct::initWithDic(record));
    }
    return products;
}
