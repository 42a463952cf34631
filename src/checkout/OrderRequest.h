#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// The order request: the JSON object that an order form builds and the submission steps
// complete and send with every checkout request. Keys:
//   "items"          one {"product_id", "variation_id", "quantity"} per basket line, in
//                    basket order
//   "shipping", "billing"  the same address object (below)
//   "customer_id"    the logged-in customer's id, -1 for a guest
//   "username", "password"  only while logged in
//   "customer_note", "discount_module", "dokan"
// and, added by the submission steps: "payment_method", "payment_method_title", "set_paid",
// "shipping_lines", "coupon_lines", for a coupon try "coupon_code", "user_login",
// "user_password", and for the submit itself "idempotency_key" (OrderAttempt::KeyMember: the key
// of the order attempt; a shop that knows it answers a repeat with the order already placed).
// The shop works out every amount itself; those the request carries are
// for its records only.
class OrderRequest final
{
public:
    OrderRequest() = delete;

    // The address as the shop reads it: "first_name", "last_name", "address_1", "city",
    // "state" (a province id, as the settings give it), "phone", "postcode" ("0" when empty),
    // "email" (when empty: the logged-in customer's e-mail, else the guest placeholder),
    // "country" "IR", "address_2" and "company" empty.
    struct Address
    {
        QString firstName;
        QString lastName;
        QString address;
        QString city;
        QJsonValue state;
        QString phone;
        QString postcode;
        QString email;
    };
    [[nodiscard]] static QJsonObject address(const Address &fields);

    // A new order request for the basket as it is now, with the login state of this moment.
    [[nodiscard]] static QJsonObject build(const QJsonObject &address, const QString &note);
    // The basket lines, each parsed, in basket order.
    [[nodiscard]] static QJsonArray basketItems();

    // The POST body: "in=" and the indented JSON of the request, with "%", "&" and "+"
    // escaped so that the shop's form decoding gives back exactly the text.
    [[nodiscard]] static QString body(const QJsonObject &request);

    // Given for a guest who leaves the e-mail empty.
    static inline const QString GuestEmail = QStringLiteral("guest@example.com");
};
