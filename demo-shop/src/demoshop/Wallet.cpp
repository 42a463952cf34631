/*
 * Keeps each customer's wallet in three SQL tables that the constructor creates. The first is a
 * ledger where every row stores the running balance after it. The second holds top-up orders
 * waiting to be credited, and the third the part of each order the wallet paid. balance reads the
 * newest ledger row. credit and debit both go through add, which derives the new balance from that
 * row and appends a row. creditTopUp and payOrder build on credit and debit, then record their own
 * table row, each under the database lock.
 */
#include "Wallet.h"

#include "demoshop/Database.h"
#include "demoshop/OrderQuote.h"
#include "demoshop/SqlStatement.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace demoshop {

namespace {

// Run by every construction; IF NOT EXISTS lets them run again on an existing database. order_id
// is the primary key of both order tables, so each holds at most one row per order.
constexpr const char *WalletSchema = R"sql(
CREATE TABLE IF NOT EXISTS wallet_transactions (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    customer_id INTEGER NOT NULL,
    type        TEXT NOT NULL,
    amount      INTEGER NOT NULL,
    balance     INTEGER NOT NULL,
    details     TEXT NOT NULL DEFAULT '',
    created_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS wallet_transactions_by_customer ON wallet_transactions(customer_id);
CREATE TABLE IF NOT EXISTS wallet_topups (
    order_id    INTEGER PRIMARY KEY,
    customer_id INTEGER NOT NULL,
    amount      INTEGER NOT NULL,
    credited    INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS wallet_payments (
    order_id    INTEGER PRIMARY KEY,
    customer_id INTEGER NOT NULL,
    amount      INTEGER NOT NULL
);
)sql";

} // namespace

TopUpRules topUpRules(const std::optional<std::string> &settingsDocument)
{
    TopUpRules rules;
    // With no settings document every field keeps its default, so productId stays 0.
    if (!settingsDocument)
        return rules;
    // A document that does not parse, or has no "wallet" object, yields an empty block, and each
    // lookup below then finds nothing.
    const QJsonObject block = QJsonDocument::fromJson(QByteArray::fromStdString(*settingsDocument))
                                  .object()
                                  .value(QStringLiteral("wallet"))
                                  .toObject();
    // value_or(0) puts 0 wherever wholeValue gives no number.
    rules.productId = wholeValue(block.value(QStringLiteral("product_id"))).value_or(0);
    rules.productTitle = textValue(block.value(QStringLiteral("product_title")));
    rules.minimum = wholeValue(block.value(QStringLiteral("min_topup_amount"))).value_or(0);
    rules.maximum = wholeValue(block.value(QStringLiteral("max_topup_amount"))).value_or(0);
    return rules;
}

QString walletAmount(qint64 amount)
{
    // Whole units with a fixed two-decimal suffix: 12500 gives "12500.00", -5 gives "-5.00".
    return QString::number(amount) + QStringLiteral(".00");
}

Wallet::Wallet(Database &database)
    : m_database(database)
{
    m_database.exec(WalletSchema);
}

qint64 Wallet::balance(qint64 customerId)
{
    auto guard = m_database.lock();
    SqlStatement select(m_database.handle(), "SELECT balance FROM wallet_transactions "
                                             "WHERE customer_id = ? ORDER BY id DESC LIMIT 1");
    select.bind(1, customerId);
    // Each ledger row stores the balance after it, and ids grow with insertion, so the row with
    // the highest id holds the current balance; a customer with no rows has 0.
    return select.step() ? select.integer(0) : 0;
}

QJsonArray Wallet::transactions(qint64 customerId)
{
    auto guard = m_database.lock();
    SqlStatement select(
        m_database.handle(),
        "SELECT type, amount, balance, created_at, details FROM wallet_transactions "
        "WHERE customer_id = ? ORDER BY id DESC");
    select.bind(1, customerId);
    QJsonArray out;
    // Rows come newest first, and walletAmount formats the amounts, so 300 becomes "300.00".
    while (select.step()) {
        out.append(QJsonObject{{QStringLiteral("type"), select.text(0)},
                               {QStringLiteral("amount"), walletAmount(select.integer(1))},
                               {QStringLiteral("balance"), walletAmount(select.integer(2))},
                               {QStringLiteral("date"), select.text(3)},
                               {QStringLiteral("details"), select.text(4)}});
    }
    return out;
}

bool Wallet::credit(qint64 customerId, qint64 amount, const QString &details)
{
    return add(customerId, amount, true, details);
}

bool Wallet::debit(qint64 customerId, qint64 amount, const QString &details)
{
    return add(customerId, amount, false, details);
}

bool Wallet::add(qint64 customerId, qint64 amount, bool isCredit, const QString &details)
{
    // Zero or negative amounts and ids below 1 are refused before anything is read or written.
    if (amount < 1 || customerId < 1)
        return false;
    auto guard = m_database.lock();
    // The new row's balance is derived from the newest one, so the read and the insert happen
    // under the same guard.
    const qint64 before = balance(customerId);
    qint64 after = 0;
    // A credit fails only when before + amount would leave 64 bits. A debit fails when the balance
    // is short, e.g. 300 against a debit of 500. Either way no row is written.
    if (isCredit ? __builtin_add_overflow(before, amount, &after) : before < amount)
        return false;
    // Debits reach here only with before >= amount, so 500 minus 300 stores 200.
    if (!isCredit)
        after = before - amount;
    SqlStatement insert(m_database.handle(),
                        "INSERT INTO wallet_transactions (customer_id, type, amount, balance, "
                        "details, created_at) VALUES (?, ?, ?, ?, ?, ?)");
    // The type column is "credit" or "debit"; created_at is local time as "yyyy-MM-dd HH:mm:ss",
    // the text that transactions returns as "date".
    insert.bind(1, customerId)
        .bind(2, std::string_view(isCredit ? "credit" : "debit"))
        .bind(3, amount)
        .bind(4, after)
        .bind(5, details)
        .bind(6, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    insert.step();
    return true;
}

void Wallet::addTopUp(qint64 orderId, qint64 customerId, qint64 amount)
{
    auto guard = m_database.lock();
    SqlStatement insert(
        m_database.handle(),
        "INSERT INTO wallet_topups (order_id, customer_id, amount) VALUES (?, ?, ?)");
    // The row starts with credited = 0 from the column default, which is what creditTopUp looks
    // for.
    insert.bind(1, orderId).bind(2, customerId).bind(3, amount).step();
}

bool Wallet::creditTopUp(qint64 orderId)
{
    auto guard = m_database.lock();
    SqlStatement select(m_database.handle(), "SELECT customer_id, amount FROM wallet_topups "
                                             "WHERE order_id = ? AND credited = 0");
    select.bind(1, orderId);
    // No row means the order is not a top-up or was credited already.
    if (!select.step())
        return false;
    const qint64 customer = select.integer(0);
    const qint64 amount = select.integer(1);
    // The credit comes before the mark. If it fails, the row keeps credited = 0 and a later call
    // can try again.
    if (!credit(customer, amount, QStringLiteral("شارژ کیف پول، سفارش %1").arg(orderId)))
        return false;
    SqlStatement done(m_database.handle(),
                      "UPDATE wallet_topups SET credited = 1 WHERE order_id = ?");
    done.bind(1, orderId).step();
    return true;
}

qint64 Wallet::payOrder(qint64 orderId, qint64 customerId, qint64 due)
{
    auto guard = m_database.lock();
    // The wallet pays what it can: with balance 300 and 500 due it takes 300; with balance 800 it
    // takes 500.
    const qint64 taken = std::min(balance(customerId), due);
    // Nothing is taken or recorded when the balance or the due amount is below 1.
    if (taken < 1 || !debit(customerId, taken, QStringLiteral("پرداخت سفارش %1").arg(orderId)))
        return 0;
    SqlStatement insert(m_database.handle(), "INSERT INTO wallet_payments (order_id, customer_id, "
                                             "amount) VALUES (?, ?, ?)");
    insert.bind(1, orderId).bind(2, customerId).bind(3, taken).step();
    return taken;
}

qint64 Wallet::paidOf(qint64 orderId)
{
    auto guard = m_database.lock();
    SqlStatement select(m_database.handle(),
                        "SELECT amount FROM wallet_payments WHERE order_id = ?");
    select.bind(1, orderId);
    // order_id is the primary key, so there is at most one row; none gives 0.
    return select.step() ? select.integer(0) : 0;
}

} // namespace demoshop
