#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The customer record of a login reply ("customer"): an object with the customer's id, which
// every later request of the customer's own data sends. A login the shop says yes to without
// one is a failed login: nothing of it is stored.
class CustomerRecord final
{
public:
    CustomerRecord() = delete;

    // The record, or none when the value is no object or has no id above 0 (a number or its
    // decimal text).
    [[nodiscard]] static std::optional<QJsonObject> of(const QJsonValue &record);
};
