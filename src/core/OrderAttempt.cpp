/*
 * Keeps, for each kind of attempt, two records in the preference store: the request's key with the
 * digest of the request it was made for, and the open attempt left after an unclear failure.
 * keyFor hands out the stored key while the request's digest stays the same, and makes and stores
 * a new one otherwise. leaveOpen stores the open attempt, open gives it back only to the same
 * customer, close drops it alone, and end drops it together with the key. placedAmong and
 * isThisOrder look for the open attempt's order among the shop's order records.
 */
#include "OrderAttempt.h"

#include "Json.h"
#include "PrefSetting.h"
#include "UserSetting.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QStringList>
#include <QUuid>

namespace {

// How long before the attempt a matching order may have been made (clocks of the device and
// the shop differ).
constexpr qint64 ClockSlackSeconds = 10 * 60;

// Gives 0 when nobody is logged in, the same value an open attempt keeps for a guest.
qint64 currentCustomer()
{
    const UserSetting user;
    return user.hasLogin() ? user.getUserID() : 0;
}

// What makes two requests the same attempt: everything they carry but the key itself and the
// credentials (kept out of the stored digest).
QString fingerprint(QJsonObject request)
{
    // The request is taken by value, so the removals change a copy and never the caller's request;
    // these five members and the key never affect the digest.
    for (const char *member :
         {"username", "password", "user_login", "user_password", "coupon_code"})
        request.remove(QLatin1String(member));
    request.remove(OrderAttempt::KeyMember);
    // QJsonObject keeps its members sorted by key, so equal members give equal text whatever order
    // they were set in; the digest is SHA-256 of that compact text as 64 hex characters.
    return QString::fromLatin1(
        QCryptographicHash::hash(QJsonDocument(request).toJson(QJsonDocument::Compact),
                                 QCryptographicHash::Sha256)
            .toHex());
}

// Items as (product, variation, quantity), in a fixed order.
QStringList itemSet(const QJsonValue &items)
{
    QStringList set;
    for (const QJsonValue &item : json::array(items)) {
        set.append(QStringLiteral("%1/%2/%3")
                       .arg(json::integer64(item, QStringLiteral("product_id")))
                       .arg(json::integer64(item, QStringLiteral("variation_id")))
                       .arg(json::integer64(item, QStringLiteral("quantity"))));
    }
    // Sorting makes the order of the items irrelevant: {"12/0/2", "7/3/1"} comes out the same from
    // either order.
    set.sort();
    return set;
}

} // namespace

// Order uses "order_attempt" and "order_attempt_open"; TopUp uses "topup_attempt" and
// "topup_attempt_open".
OrderAttempt::OrderAttempt(Kind kind)
    : m_keyPreference(kind == Kind::TopUp ? QStringLiteral("topup_attempt")
                                          : QStringLiteral("order_attempt"))
    , m_openPreference(m_keyPreference + QStringLiteral("_open"))
{
}

QString OrderAttempt::keyFor(const QJsonObject &request) const
{
    PrefSetting prefs;
    const QString digest = fingerprint(request);
    // A missing or non-object preference reads as an empty object, whose empty key forces a new
    // one.
    const QJsonObject kept = prefs.ReadDicKey(m_keyPreference).value_or(QJsonObject());
    const QString key = json::text(kept, QStringLiteral("key"));
    // The stored key is reused only when it is not empty and was made for a request with the same
    // digest.
    if (!key.isEmpty() && json::text(kept, QStringLiteral("fingerprint")) == digest)
        return key;
    // The new key is stored with the digest before it is returned, so sending the same request
    // again gets this key back.
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces);
    prefs.WriteDicKey(m_keyPreference, QJsonObject{{QStringLiteral("key"), made},
                                                   {QStringLiteral("fingerprint"), digest}});
    return made;
}

void OrderAttempt::leaveOpen(const QJsonObject &request, qint64 total) const
{
    // The key is read from the request's KeyMember, so the request must already carry the key from
    // keyFor; sent_at is the device clock in seconds.
    PrefSetting().WriteDicKey(
        m_openPreference,
        QJsonObject{
            {QStringLiteral("key"), json::text(request, KeyMember)},
            {QStringLiteral("customer_id"), currentCustomer()},
            {QStringLiteral("items"), json::array(json::member(request, QStringLiteral("items")))},
            {QStringLiteral("total"), total},
            {QStringLiteral("sent_at"), QDateTime::currentSecsSinceEpoch()}});
}

std::optional<OrderAttempt::Open> OrderAttempt::open() const
{
    const std::optional<QJsonObject> kept = PrefSetting().ReadDicKey(m_openPreference);
    // An open attempt of another customer is hidden, not removed; it shows again once that
    // customer is logged in.
    if (!kept || json::integer64(*kept, QStringLiteral("customer_id")) != currentCustomer())
        return std::nullopt;
    return Open{json::text(*kept, QStringLiteral("key")),
                json::integer64(*kept, QStringLiteral("customer_id")),
                json::array(json::member(*kept, QStringLiteral("items"))),
                json::integer64(*kept, QStringLiteral("total")),
                json::integer64(*kept, QStringLiteral("sent_at"))};
}

void OrderAttempt::close() const
{
    // The key preference stays, so the same request is sent again under the same key.
    PrefSetting().RemoveKey(m_openPreference);
}

void OrderAttempt::end() const
{
    // Both preferences are written as undefined in a single call, dropping the key along with the
    // open record.
    PrefSetting().WriteKeys(
        {{m_openPreference, QJsonValue::Undefined}, {m_keyPreference, QJsonValue::Undefined}});
}

bool OrderAttempt::isThisOrder(const QJsonObject &record, const Open &attempt, bool knownHere)
{
    const QString key = json::text(record, KeyMember);
    // A record that carries a key is judged by the key alone, even when its items and total match.
    if (!key.isEmpty())
        return key == attempt.key;
    // Without a key every condition must hold; with sentAt 1000000 a record created at 999400 or
    // later passes the time test.
    return json::integer64(record, QStringLiteral("total")) == attempt.total &&
           itemSet(json::member(record, QStringLiteral("items"))) == itemSet(attempt.items) &&
           json::integer64(record, QStringLiteral("date_created")) >=
               attempt.sentAt - ClockSlackSeconds &&
           !knownHere;
}

std::optional<QJsonObject>
OrderAttempt::placedAmong(const QJsonValue &orders,
                          const std::function<bool(qint64 orderId)> &knownHere) const
{
    const std::optional<Open> attempt = open();
    if (!attempt)
        return std::nullopt;
    for (const QJsonValue &order : json::array(orders)) {
        const QJsonObject record = json::object(order);
        const qint64 id = json::integer64(record, QStringLiteral("id"));
        // An empty knownHere counts as false and is never called; the first matching record is
        // returned.
        if (isThisOrder(record, *attempt, knownHere && knownHere(id)))
            return record;
    }
    return std::nullopt;
}
