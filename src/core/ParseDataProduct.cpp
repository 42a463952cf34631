#include "ParseData.h"

#include "Json.h"
#include "ObjProduct.h"

QList<ObjProduct> ParseData::toProduct(const QString &reply) const
{
    const QJsonArray records = json::array(json::member(toDic(reply), QStringLiteral("products")));
    QList<ObjProduct> products;
    products.reserve(records.size());
    for (const QJsonValue &record : records) {
        // An element that is not a product record gives no product rather than an empty one.
        if (record.isObject())
            products.append(ObjProduct::initWithDic(record));
    }
    return products;
}
