#pragma once

#include <core/ShopRequest.h>

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

// The order query: a POST to the shop's order address with {"filter": {"customer_id",
// "order_id"}} (each left out when empty), carrying the logged-in customer's credentials. The
// shop answers {"out": {"orders": ...}}: the customer's orders as a list, or the one order of a
// tracking code as an object; a result that holds nothing means no order. A reply without
// "out", or a customer's orders that are no list, is a failure. Of the queries sent through one
// lane only the newest is answered.
class OrderQuery final
{
public:
    OrderQuery() = delete;

    // What the order screens say when the shop has no order for a query.
    static inline const QString NotFoundText = QStringLiteral("سفارشی با این کد وجود ندارد");

    // The reply's "orders" (undefined when the shop left it out).
    using Arrived = std::function<void(const QJsonValue &orders)>;

    static void byCustomer(QObject *receiver, RequestLane &lane, qint64 customerId,
                           Arrived arrived, ShopRequest::Failed failed);
    // The tracking code is sent as given.
    static void byTrackingCode(QObject *receiver, RequestLane &lane, const QString &code,
                               Arrived arrived, ShopRequest::Failed failed);
};
