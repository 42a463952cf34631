#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

// The order query: a POST to the shop's order address with {"filter": {"customer_id",
// "order_id"}} (each left out when empty). The shop answers {"out": {"orders": ...}}: the
// customer's orders as a list, or the one order of a tracking code as an object; a result that
// holds nothing means no order.
class OrderQuery final
{
public:
    OrderQuery() = delete;

    // What the order screens say when the shop has no order for a query.
    static inline const QString NotFoundText = QStringLiteral("سفارشی با این کد وجود ندارد");

    // The reply's "orders" (undefined when the reply is not the query's JSON).
    using Arrived = std::function<void(const QJsonValue &orders)>;
    using Failed = std::function<void()>;

    static void byCustomer(QObject *receiver, qint64 customerId, Arrived arrived, Failed failed);
    // The tracking code is sent as given.
    static void byTrackingCode(QObject *receiver, const QString &code, Arrived arrived,
                               Failed failed);
};
