#pragma once

#include "demoshop/Catalogue.h"
#include "demoshop/CheckoutRules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace demoshop {

class Database;

// The shop's orders in its database: placing an order (priced by OrderQuote, stock checked
// and taken in the same transaction), finding orders by tracking code, by customer or by id
// and key, and marking an order paid. Orders live in the tables "orders" and "order_items",
// whose standing items the catalogue takes off its stock; what the order record shows beyond
// them (subtotal, tax, date, owner, paid) lives in "order_checkout", made here when missing.
//
// The order record is what the shop's order endpoints answer: "id", "order_key" ("wc_order_"
// and 13 letters and digits), "status", "date_created" (Unix seconds), "customer_id" (0 for a
// guest), "customer_note", "shipping", "billing", "subtotal", "total_shipping", "total_tax",
// "total_discount", "total" (whole amounts), "payment_details" {"method_id", "method_title",
// "paid"}, "shipping_lines", "coupon_lines" and "items" [{"id", "name", "product_id",
// "variation_id", "quantity", "price", "total"}], and "idempotency_key" for an order placed with
// one.
//
// Repeats: an order request may carry an "idempotency_key" (any text up to 200 characters) that
// the client makes for one attempt and sends again with every repeat of it. A key is the
// customer's own: it is kept with the order's customer id (0 for a guest), and a request of the
// same customer with a key already used gets the order placed then, as it is now, and places
// nothing (no stock is taken, no coupon or wallet used again). The same key of another customer
// is another key. Requests without one are placed every time.
class OrderBook final
{
public:
    explicit OrderBook(Database &database);

    struct Placed
    {
        std::optional<QJsonObject> order; // the new order's record
        QStringList problems;             // why it was refused (Persian)
        bool repeated = false;            // the order placed before under the request's key
    };
    // Places the order request: the items, the province, the coupon code and the chosen
    // payment method and rate are taken from it, everything else is worked out here. A request
    // whose key was used before gets that order back (repeated).
    [[nodiscard]] Placed place(const QJsonObject &request, const Catalogue &catalogue,
                               const CheckoutRules &rules);

    // A wallet top-up for the customer of the request: one line of the top-up product at the
    // amount, paid with the (online) method; no addresses, shipping or coupon. A request whose
    // key was used before gets that order back (repeated).
    [[nodiscard]] Placed placeTopUp(const QJsonObject &request, int productId,
                                    const QString &productTitle, qint64 amount,
                                    const CheckoutRules::PaymentMethod &method);

    // The order whose key is "wc_order_" followed by the code (a code that already starts
    // with "wc_order_" is taken as the whole key).
    [[nodiscard]] std::optional<QJsonObject> byTrackingCode(const QString &code);
    // The orders placed for the customer, newest first.
    [[nodiscard]] QJsonArray byCustomer(qint64 customerId);
    // The order placed before under the request's key by the request's customer, if any.
    [[nodiscard]] std::optional<QJsonObject> byIdempotencyKey(const QJsonObject &request);
    // The order with this id, when its key is this key.
    [[nodiscard]] std::optional<QJsonObject> byIdAndKey(qint64 id, const QString &orderKey);
    // A pending order becomes paid ("processing"); false when it is not pending.
    bool markPaid(qint64 id);
    // An order whose whole amount was paid another way (from the wallet) becomes paid
    // ("processing") whatever its method, unless it was cancelled, failed or refunded.
    bool markPaidInFull(qint64 id);

    static inline const QString KeyPrefix = QStringLiteral("wc_order_");
    static inline const QString IdempotencyKey = QStringLiteral("idempotency_key");

private:
    // Keeps the request's attempt key, if it has one, for the order (inside its transaction).
    void keepAttempt(const QJsonObject &request, qint64 owner, qint64 orderId);
    // Marks the order paid ("processing") when its status meets the condition (SQL).
    bool markPaidWhen(qint64 id, const char *statusCondition);
    [[nodiscard]] std::optional<QJsonObject> record(qint64 id);
    [[nodiscard]] std::optional<QJsonObject> recordWhere(const char *condition,
                                                         const QString &value);

    Database &m_database;
};

} // namespace demoshop
