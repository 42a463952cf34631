/*
 * Posts the order query for either a customer or a tracking code and hands back the reply's orders
 * value.
 */
#include "OrderQuery.h"

#include "CheckoutRequest.h"

#include <core/Json.h>
#include <core/LInkMaker.h>
#include <core/ParseData.h>

namespace {

void send(QObject *receiver, const QString &customerId, const QString &orderId,
          OrderQuery::Arrived arrived, OrderQuery::Failed failed)
{
    const LInkMaker links;
    CheckoutRequest::post(
        receiver, links.getOrderURL(), links.getOrdersParms(customerId, orderId),
        [arrived = std::move(arrived)](const std::optional<QString> &text) {
            // The text is parsed to JSON and read down through "out" and then "orders". The
            // failure callback passes through untouched.
            const QJsonValue reply = ParseData().toDic(text);
            arrived(json::member(json::member(reply, QStringLiteral("out")),
                                 QStringLiteral("orders")));
        },
        std::move(failed));
}

} // namespace

void OrderQuery::byCustomer(QObject *receiver, qint64 customerId, Arrived arrived, Failed failed)
{
    // The customer id goes as decimal text, with an empty order id.
    send(receiver, QString::number(customerId), QString(), std::move(arrived), std::move(failed));
}

void OrderQuery::byTrackingCode(QObject *receiver, const QString &code, Arrived arrived,
                                Failed failed)
{
    send(receiver, QString(), code, std::move(arrived), std::move(failed));
}
