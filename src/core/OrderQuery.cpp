/*
 * Sends the order query for a customer id or for a tracking code through one helper and hands the
 * reply's "orders" to the caller.
 */
#include "OrderQuery.h"

#include <core/Json.h>
#include <core/LInkMaker.h>

namespace {

void send(QObject *receiver, RequestLane &lane, const QString &customerId, const QString &orderId,
          OrderQuery::Arrived arrived, ShopRequest::Failed failed)
{
    const LInkMaker links;
    // The customer's orders come as a list; anything else is no answer to the query.
    const bool list = !customerId.isEmpty();
    ShopRequest::post(receiver, links.getOrderURL(), links.getOrdersParms(customerId, orderId))
        .expect(list ? ReplyKind::object({}, {QStringLiteral("out/orders")})
                     : ReplyKind::object({QStringLiteral("out")}))
        .newestOnly(lane)
        .asCustomer()
        .send(
            [arrived = std::move(arrived)](const ShopReply &reply) {
                // Hands over "orders" inside "out", whatever its kind.
                arrived(json::member(json::member(reply.json, QStringLiteral("out")),
                                     QStringLiteral("orders")));
            },
            failed);
}

} // namespace

void OrderQuery::byCustomer(QObject *receiver, RequestLane &lane, qint64 customerId,
                            Arrived arrived, ShopRequest::Failed failed)
{
    // No order id is sent with a customer query.
    send(receiver, lane, QString::number(customerId), QString(), std::move(arrived),
         std::move(failed));
}

void OrderQuery::byTrackingCode(QObject *receiver, RequestLane &lane, const QString &code,
                                Arrived arrived, ShopRequest::Failed failed)
{
    // No customer id is sent with a tracking-code query.
    send(receiver, lane, QString(), code, std::move(arrived), std::move(failed));
}
