/*
 * Accepts a login reply's "customer" value only as an object whose id is positive.
 */
#include "CustomerRecord.h"

#include <core/Json.h>

std::optional<QJsonObject> CustomerRecord::of(const QJsonValue &record)
{
    if (!record.isObject() || json::integer64(record, QStringLiteral("id")) <= 0)
        return std::nullopt;
    return record.toObject();
}
