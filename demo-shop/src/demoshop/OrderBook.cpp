/*
 * Keeps the shop's orders in SQLite through Database. The constructor adds order_checkout and
 * order_attempts beside the existing orders table. place() and placeTopUp() take the database lock
 * and return the earlier order when the request's idempotency key was already used by its owner.
 * Otherwise they write the orders row, its order_checkout row, its order_items rows and the
 * attempt key in one BEGIN IMMEDIATE transaction, rolled back on any exception. Every lookup ends
 * in record(), which joins orders with order_checkout and turns the row and its items into the
 * JSON order record.
 */
#include "OrderBook.h"

#include "demoshop/Database.h"
#include "demoshop/OrderQuote.h"
#include "Statement.h"

#include <QDateTime>
#include <QJsonDocument>

#include <sqlite3.h>

#include <random>
#include <stdexcept>

namespace demoshop {

namespace {

// The index on orders needs the orders table to exist before the OrderBook is made. order_checkout
// has one row per order and is deleted with it. The primary key of order_attempts lets one owner
// use a key only once. orders_by_key makes a repeated order_key fail to insert.
constexpr const char *Schema = R"sql(
CREATE TABLE IF NOT EXISTS order_checkout (
    order_id       INTEGER PRIMARY KEY REFERENCES orders(id) ON DELETE CASCADE,
    owner_id       INTEGER NOT NULL DEFAULT 0,
    subtotal       INTEGER NOT NULL DEFAULT 0,
    tax_total      INTEGER NOT NULL DEFAULT 0,
    date_created   INTEGER NOT NULL DEFAULT 0,
    shipping_title TEXT NOT NULL DEFAULT '',
    coupon_id      INTEGER NOT NULL DEFAULT 0,
    paid           INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS order_checkout_by_owner ON order_checkout(owner_id);
CREATE UNIQUE INDEX IF NOT EXISTS orders_by_key ON orders(order_key);
CREATE TABLE IF NOT EXISTS order_attempts (
    owner_id    INTEGER NOT NULL,
    attempt_key TEXT NOT NULL,
    order_id    INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    PRIMARY KEY (owner_id, attempt_key)
);
CREATE INDEX IF NOT EXISTS order_attempts_by_order ON order_attempts(order_id);
)sql";

// The address members an order keeps, as texts.
const QStringList AddressKeys = {
    QStringLiteral("first_name"), QStringLiteral("last_name"), QStringLiteral("company"),
    QStringLiteral("address_1"),  QStringLiteral("address_2"), QStringLiteral("city"),
    QStringLiteral("state"),      QStringLiteral("postcode"),  QStringLiteral("country"),
    QStringLiteral("email"),      QStringLiteral("phone"),
};
// Address members and the customer note are cut to this many characters.
constexpr qsizetype MaxText = 1000;
constexpr qsizetype MaxAttemptKey = 200;

// The customer an order request is for, as the order keeps it: 0 for a guest.
qint64 ownerOf(const QJsonObject &request)
{
    // wholeValue() takes a number or a digit string; anything else, zero or negative means a
    // guest. For example "12" gives 12, -5 gives 0 and "abc" gives 0.
    const auto id = wholeValue(request.value(QStringLiteral("customer_id")));
    return id && *id > 0 ? *id : 0;
}

// The request's idempotency key; empty when it carries none (or one too long to be one).
QString attemptKeyOf(const QJsonObject &request)
{
    // A key longer than 200 characters after trimming is treated as no key, so such a request is
    // placed every time.
    const QString key = textValue(request.value(OrderBook::IdempotencyKey)).trimmed();
    return key.size() <= MaxAttemptKey ? key : QString();
}

// sizeof(Letters) counts the closing NUL, so the highest index picked is sizeof - 2 = 61, the last
// digit. Each thread seeds its own generator once from std::random_device. The result is the
// prefix and 13 picked characters.
QString newOrderKey()
{
    static constexpr char Letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, int(sizeof(Letters)) - 2);
    QString key = OrderBook::KeyPrefix;
    for (int i = 0; i < 13; ++i)
        key.append(QLatin1Char(Letters[pick(generator)]));
    return key;
}

// The address as the order keeps it: the known members as texts, nothing else.
QJsonObject address(const QJsonValue &value)
{
    // A missing or non-object value still yields every key in AddressKeys, each with whatever
    // textValue() gives for the absent member. Members not in the list are dropped.
    const QJsonObject given = value.toObject();
    QJsonObject kept;
    for (const QString &key : AddressKeys)
        kept.insert(key, textValue(given.value(key)).left(MaxText));
    return kept;
}

QJsonObject parsed(const QString &json)
{
    // Text that is not a JSON object comes back as an empty object.
    return QJsonDocument::fromJson(json.toUtf8()).object();
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace

OrderBook::OrderBook(Database &database)
    : m_database(database)
{
    m_database.exec(Schema);
}

OrderBook::Placed OrderBook::place(const QJsonObject &request, const Catalogue &catalogue,
                                   const CheckoutRules &rules)
{
    // Stock is read and taken under one lock, so that two orders never share the last unit (and
    // two repeats of one attempt never both place it).
    auto guard = m_database.lock();
    // The repeat check runs under the same lock as the placement, so two repeats of one attempt
    // cannot both place an order.
    if (std::optional<QJsonObject> placed = byIdempotencyKey(request))
        return {std::move(placed), {}, true};
    // The quote is priced against the units standing orders hold, read while the lock is held.
    const OrderQuote quote = OrderQuote::make(request, catalogue, rules, m_database.unitsTaken());
    // Any problem refuses the order before anything is written. It also ensures quote.method is
    // set, since orderProblems() reports a missing method, and the binds below dereference it.
    if (const QStringList problems = quote.orderProblems(); !problems.isEmpty())
        return {std::nullopt, problems};

    const qint64 owner = ownerOf(request);
    const QJsonObject shipping = address(request.value(QStringLiteral("shipping")));
    // Without a "billing" member the order bills to the shipping address.
    const QJsonObject billing = request.contains(QStringLiteral("billing"))
                                    ? address(request.value(QStringLiteral("billing")))
                                    : shipping;
    const QString note = textValue(request.value(QStringLiteral("customer_note"))).left(MaxText);

    sqlite3 *db = m_database.handle();
    // BEGIN IMMEDIATE takes SQLite's write lock at once instead of at the first insert.
    m_database.exec("BEGIN IMMEDIATE");
    try {
        // The subselect stores NULL as customer_id when no customer has the id, as for a guest's
        // 0. order_checkout keeps the owner as given, and record() reports that value.
        Statement order(db, R"sql(
INSERT INTO orders (order_key, customer_id, status, payment_method, payment_method_title,
                    shipping_method, shipping_total, discount_total, coupon, total, billing,
                    shipping, note)
VALUES (?, (SELECT id FROM customers WHERE id = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
)sql");
        // The loop draws again until no existing order has the key. byTrackingCode() uses a key
        // that starts with the prefix unchanged.
        QString key = newOrderKey();
        while (byTrackingCode(key))
            key = newOrderKey();
        order.bind(1, key)
            .bind(2, owner)
            .bind(3, quote.method->orderStatus)
            .bind(4, quote.method->id)
            .bind(5, quote.method->title)
            .bind(6, quote.rate ? quote.rate->id : QString())
            .bind(7, quote.shipping())
            .bind(8, quote.discount)
            .bind(9, quote.coupon ? quote.coupon->code : QString())
            .bind(10, quote.total())
            .bind(11, compact(billing))
            .bind(12, compact(shipping))
            .bind(13, note);
        order.step();
        // This is the id of the orders row just inserted. order_checkout, order_items and
        // order_attempts all refer to it.
        const qint64 id = sqlite3_last_insert_rowid(db);

        Statement facts(db, R"sql(
INSERT INTO order_checkout (order_id, owner_id, subtotal, tax_total, date_created,
                            shipping_title, coupon_id)
VALUES (?, ?, ?, ?, ?, ?, ?)
)sql");
        facts.bind(1, id)
            .bind(2, owner)
            .bind(3, quote.subtotal)
            .bind(4, quote.tax)
            .bind(5, QDateTime::currentSecsSinceEpoch())
            .bind(6, quote.rate ? quote.rate->label : QString())
            .bind(7, quote.coupon ? quote.coupon->id : 0);
        facts.step();

        // Each priced line becomes one order_items row with its price and line total.
        for (const OrderQuote::Line &line : quote.lines) {
            Statement item(db, R"sql(
INSERT INTO order_items (order_id, product_id, variation_id, name, quantity, price, total)
VALUES (?, ?, ?, ?, ?, ?, ?)
)sql");
            item.bind(1, id)
                .bind(2, line.productId)
                .bind(3, line.variationId)
                .bind(4, line.name)
                .bind(5, line.quantity)
                .bind(6, line.price)
                .bind(7, line.total);
            item.step();
        }
        // The key is written inside the transaction, so it exists exactly when the order does.
        keepAttempt(request, owner, id);
        m_database.exec("COMMIT");
        // The record is read after COMMIT and reflects what was stored.
        return {record(id), {}};
    } catch (...) {
        // ROLLBACK goes through sqlite3_exec with its result ignored, so the exception that
        // brought us here is the one rethrown.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// No quote is made: no stock, coupon, tax or shipping is checked. The caller's amount and method
// are stored as given.
OrderBook::Placed OrderBook::placeTopUp(const QJsonObject &request, int productId,
                                        const QString &productTitle, qint64 amount,
                                        const CheckoutRules::PaymentMethod &method)
{
    auto guard = m_database.lock();
    if (std::optional<QJsonObject> placed = byIdempotencyKey(request))
        return {std::move(placed), {}, true};
    const qint64 customerId = ownerOf(request);
    sqlite3 *db = m_database.handle();
    m_database.exec("BEGIN IMMEDIATE");
    try {
        QString key = newOrderKey();
        while (byTrackingCode(key))
            key = newOrderKey();
        Statement order(db, R"sql(
INSERT INTO orders (order_key, customer_id, status, payment_method, payment_method_title, total)
VALUES (?, (SELECT id FROM customers WHERE id = ?), ?, ?, ?, ?)
)sql");
        order.bind(1, key)
            .bind(2, customerId)
            .bind(3, method.orderStatus)
            .bind(4, method.id)
            .bind(5, method.title)
            .bind(6, amount);
        order.step();
        const qint64 id = sqlite3_last_insert_rowid(db);
        // Columns not named here take their defaults from the Schema: no tax, no shipping title,
        // no coupon, unpaid.
        Statement facts(db, R"sql(
INSERT INTO order_checkout (order_id, owner_id, subtotal, date_created) VALUES (?, ?, ?, ?)
)sql");
        facts.bind(1, id)
            .bind(2, customerId)
            .bind(3, amount)
            .bind(4, QDateTime::currentSecsSinceEpoch());
        facts.step();
        Statement item(db, R"sql(
INSERT INTO order_items (order_id, product_id, variation_id, name, quantity, price, total)
VALUES (?, ?, 0, ?, 1, ?, ?)
)sql");
        // One line with variation 0 and quantity 1, whose price and total are both the amount.
        item.bind(1, id).bind(2, productId).bind(3, productTitle).bind(4, amount).bind(5, amount);
        item.step();
        keepAttempt(request, customerId, id);
        m_database.exec("COMMIT");
        return {record(id), {}};
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::optional<QJsonObject> OrderBook::byTrackingCode(const QString &code)
{
    // A code that is empty after trimming finds nothing. For example "abc" is looked up as
    // "wc_order_abc", and "wc_order_abc" as itself.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return recordWhere("o.order_key = ?",
                       trimmed.startsWith(KeyPrefix) ? trimmed : KeyPrefix + trimmed);
}

// A guest (0) or a negative id gets an empty array without touching the database.
QJsonArray OrderBook::byCustomer(qint64 customerId)
{
    QJsonArray orders;
    if (customerId <= 0)
        return orders;
    auto guard = m_database.lock();
    Statement select(
        m_database.handle(),
        "SELECT order_id FROM order_checkout WHERE owner_id = ? ORDER BY order_id DESC");
    select.bind(1, customerId);
    while (select.step()) {
        // An id whose record() comes back empty is left out of the array.
        if (auto order = record(select.integer(0)))
            orders.append(*order);
    }
    return orders;
}

// The lookup is by owner and key together, so another customer's identical key finds nothing.
std::optional<QJsonObject> OrderBook::byIdempotencyKey(const QJsonObject &request)
{
    const QString attempt = attemptKeyOf(request);
    if (attempt.isEmpty())
        return std::nullopt;
    auto guard = m_database.lock();
    Statement select(m_database.handle(), "SELECT order_id FROM order_attempts "
                                          "WHERE owner_id = ? AND attempt_key = ?");
    select.bind(1, ownerOf(request)).bind(2, attempt);
    if (!select.step())
        return std::nullopt;
    return record(select.integer(0));
}

// A request without a usable key stores nothing, and its order can never be found as a repeat.
void OrderBook::keepAttempt(const QJsonObject &request, qint64 owner, qint64 orderId)
{
    if (const QString attempt = attemptKeyOf(request); !attempt.isEmpty()) {
        Statement kept(m_database.handle(),
                       "INSERT INTO order_attempts (owner_id, attempt_key, order_id) "
                       "VALUES (?, ?, ?)");
        kept.bind(1, owner).bind(2, attempt).bind(3, orderId);
        kept.step();
    }
}

std::optional<QJsonObject> OrderBook::byIdAndKey(qint64 id, const QString &orderKey)
{
    std::optional<QJsonObject> order = record(id);
    // An empty key never matches, so an id alone does not reveal an order.
    if (!order || orderKey.isEmpty() ||
        order->value(QStringLiteral("order_key")).toString() != orderKey)
        return std::nullopt;
    return order;
}

bool OrderBook::markPaid(qint64 id)
{
    return markPaidWhen(id, "status = 'pending'");
}

bool OrderBook::markPaidInFull(qint64 id)
{
    // An order already "processing" also matches, so this returns true again for it.
    return markPaidWhen(id, "status NOT IN ('cancelled', 'failed', 'refunded')");
}

bool OrderBook::markPaidWhen(qint64 id, const char *statusCondition)
{
    // statusCondition is pasted into the SQL text. It is one of the two fixed conditions above.
    auto guard = m_database.lock();
    const std::string sql =
        std::string("UPDATE orders SET status = 'processing' WHERE id = ? AND ") + statusCondition;
    Statement update(m_database.handle(), sql.c_str());
    update.bind(1, id).step();
    // Zero changed rows means the id does not exist or its status failed the condition. The paid
    // flag is then left as it was.
    if (sqlite3_changes(m_database.handle()) == 0)
        return false;
    Statement paid(m_database.handle(), "UPDATE order_checkout SET paid = 1 WHERE order_id = ?");
    paid.bind(1, id).step();
    return true;
}

std::optional<QJsonObject> OrderBook::recordWhere(const char *condition, const QString &value)
{
    auto guard = m_database.lock();
    // The condition must hold exactly one placeholder, which is bound to value.
    Statement select(m_database.handle(),
                     (std::string("SELECT o.id FROM orders o WHERE ") + condition).c_str());
    select.bind(1, value);
    if (!select.step())
        return std::nullopt;
    return record(select.integer(0));
}

std::optional<QJsonObject> OrderBook::record(qint64 id)
{
    auto guard = m_database.lock();
    sqlite3 *db = m_database.handle();
    // The inner join means an order without an order_checkout row has no record here.
    Statement select(db, R"sql(
SELECT o.order_key, o.status, o.payment_method, o.payment_method_title, o.shipping_method,
       o.shipping_total, o.discount_total, o.coupon, o.total, o.billing, o.shipping, o.note,
       c.owner_id, c.subtotal, c.tax_total, c.date_created, c.shipping_title, c.coupon_id, c.paid
FROM orders o JOIN order_checkout c ON c.order_id = o.id
WHERE o.id = ?
)sql");
    select.bind(1, id);
    if (!select.step())
        return std::nullopt;

    QJsonArray shippingLines;
    // A shipping line appears only when a shipping method id was stored; top-ups have none. Its
    // title comes from column 16 (shipping_title) and its total from column 5.
    if (!select.text(4).isEmpty()) {
        shippingLines.append(QJsonObject{{QStringLiteral("method_id"), select.text(4)},
                                         {QStringLiteral("method_title"), select.text(16)},
                                         {QStringLiteral("total"), select.integer(5)}});
    }
    QJsonArray couponLines;
    // A coupon line appears only when a coupon code was stored. Its id comes from column 17 and
    // its amount from the discount in column 6.
    if (!select.text(7).isEmpty()) {
        couponLines.append(QJsonObject{{QStringLiteral("id"), select.integer(17)},
                                       {QStringLiteral("code"), select.text(7)},
                                       {QStringLiteral("amount"), select.integer(6)}});
    }

    QJsonArray items;
    Statement lines(db, R"sql(
SELECT id, name, product_id, variation_id, quantity, price, total
FROM order_items WHERE order_id = ? ORDER BY id
)sql");
    lines.bind(1, id);
    while (lines.step()) {
        items.append(QJsonObject{{QStringLiteral("id"), lines.integer(0)},
                                 {QStringLiteral("name"), lines.text(1)},
                                 {QStringLiteral("product_id"), lines.integer(2)},
                                 {QStringLiteral("variation_id"), lines.integer(3)},
                                 {QStringLiteral("quantity"), lines.integer(4)},
                                 {QStringLiteral("price"), lines.integer(5)},
                                 {QStringLiteral("total"), lines.integer(6)}});
    }

    QJsonObject order{
        {QStringLiteral("id"), id},
        {QStringLiteral("order_key"), select.text(0)},
        {QStringLiteral("status"), select.text(1)},
        {QStringLiteral("date_created"), select.integer(15)},
        {QStringLiteral("customer_id"), select.integer(12)},
        {QStringLiteral("customer_note"), select.text(11)},
        {QStringLiteral("billing"), parsed(select.text(9))},
        {QStringLiteral("shipping"), parsed(select.text(10))},
        {QStringLiteral("subtotal"), select.integer(13)},
        {QStringLiteral("total_shipping"), select.integer(5)},
        {QStringLiteral("total_tax"), select.integer(14)},
        {QStringLiteral("total_discount"), select.integer(6)},
        {QStringLiteral("total"), select.integer(8)},
        {QStringLiteral("payment_details"),
         QJsonObject{{QStringLiteral("method_id"), select.text(2)},
                     {QStringLiteral("method_title"), select.text(3)},
                     {QStringLiteral("paid"), select.integer(18) != 0}}},
        {QStringLiteral("shipping_lines"), shippingLines},
        {QStringLiteral("coupon_lines"), couponLines},
        {QStringLiteral("items"), items},
    };
    // The idempotency key is added only when the order was placed with one.
    Statement attempt(db, "SELECT attempt_key FROM order_attempts WHERE order_id = ?");
    attempt.bind(1, id);
    if (attempt.step())
        order.insert(IdempotencyKey, attempt.text(0));
    return order;
}

} // namespace demoshop
