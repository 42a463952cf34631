#pragma once

#include <QJsonObject>

namespace demoshop {

class Database;

// The answers of the shop's own registration form that are not part of the customer record
// (national id, map point, ...), kept per customer as one JSON object. Creates its table when
// it is missing. Every query binds its values. Any thread.
class CustomerMeta final
{
public:
    explicit CustomerMeta(Database &database);

    [[nodiscard]] QJsonObject read(long long customerId);
    // Merges the values into the customer's meta (a value replaces the one of the same key).
    void merge(long long customerId, const QJsonObject &values);

private:
    Database &m_database;
};

} // namespace demoshop
