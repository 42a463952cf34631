#pragma once

#include <QJsonArray>
#include <QString>

// The saved order entries: one {"order_id", "order_key" (the tracking code), "customer_id"}
// per order submitted on this device, under preference "unreg_user_orders", oldest first.
// "customer_id" is the customer who was logged in (0 for a guest); entries stored without it
// are guest entries. Nothing removes or changes an entry.
class SavedOrders final
{
public:
    static inline const QString PreferenceKey = QStringLiteral("unreg_user_orders");

    // Appends the entry of a new order for whoever is logged in now.
    void append(qint64 orderId, const QString &trackingCode) const;
    // The entries made by that customer (0: the guest entries), in stored order.
    [[nodiscard]] QJsonArray entriesOf(qint64 customerId) const;
    // Whether an entry of this order number exists, whoever made it.
    [[nodiscard]] bool contains(qint64 orderId) const;
};
