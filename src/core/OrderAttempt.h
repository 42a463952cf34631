#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

// One order attempt: the key the shop knows it by, and what is left to find out when the shop's
// answer to it was lost. The checkout's orders and the wallet's top-ups are attempts of their
// own kind: each kind keeps its own key and open attempt.
//
// Every order request goes out with an attempt key (KeyMember): the same key whenever the same
// request is sent again, a new one once the request changes (basket, form, payment method, rate,
// coupon, amount) or the attempt has ended (the order placed, or refused by the shop). A shop
// that knows the member answers a repeated key with the order it placed for it; a shop that does
// not ignores it.
//
// After an unclear failure (the request may have reached the shop, but no clear answer came
// back) the attempt stays open, across screens and restarts: its key, customer, items, total
// and time are kept (preference "<kind>_open") until the order is known. Nothing is sent again
// before the open attempt is looked for among the customer's latest orders (isThisOrder), or
// the customer has been asked. The state lives in the preference store.
class OrderAttempt final
{
public:
    enum class Kind {
        Order, // the checkout's orders (preference "order_attempt")
        TopUp, // the wallet's top-ups (preference "topup_attempt")
    };
    explicit OrderAttempt(Kind kind = Kind::Order);

    // The request member that carries the attempt's key.
    static inline const QString KeyMember = QStringLiteral("idempotency_key");

    // The key for this request (whatever key member it carries is left out of the comparison).
    [[nodiscard]] QString keyFor(const QJsonObject &request) const;

    struct Open
    {
        QString key;
        qint64 customerId = 0; // 0: a guest
        QJsonArray items;      // the request's "items"
        qint64 total = 0;      // the total the summary showed
        qint64 sentAt = 0;     // seconds since 1970
    };
    // Keeps the attempt of this request (sent with its key) open after an unclear failure.
    void leaveOpen(const QJsonObject &request, qint64 total) const;
    // The open attempt of whoever is logged in now, if there is one.
    [[nodiscard]] std::optional<Open> open() const;
    // The open attempt's order is known not to exist (or the customer chose to send again):
    // the request may go out again, under the key it has.
    void close() const;
    // The attempt has ended, placed or refused: the next request gets a new key.
    void end() const;

    // Whether an order of the customer's is the open attempt's: it carries the attempt's key,
    // or it has the same items and total, was made no earlier than a little before the attempt
    // and is not an order this device already knows (knownHere: a saved entry).
    [[nodiscard]] static bool isThisOrder(const QJsonObject &record, const Open &attempt,
                                          bool knownHere = false);
    // The order of the open attempt among the customer's orders (a list of order records), if
    // there is an open attempt and one of them is its order; knownHere tells an order id this
    // device already knows.
    [[nodiscard]] std::optional<QJsonObject>
    placedAmong(const QJsonValue &orders,
                const std::function<bool(qint64 orderId)> &knownHere = {}) const;

private:
    QString m_keyPreference;
    QString m_openPreference;
};
