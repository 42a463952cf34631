#pragma once

#include <QJsonArray>
#include <QString>

#include <optional>

namespace demoshop {

class Database;

// The customers' wallets, as the shop keeps them: a ledger of credits and debits per customer
// (table "wallet_transactions"), the top-up orders waiting for their payment
// ("wallet_topups") and the parts of orders paid from a wallet ("wallet_payments"). Amounts are
// whole units in 64 bits; a balance never goes below zero. Any thread: every call holds the
// database's lock while it uses the connection.
class Wallet final
{
public:
    explicit Wallet(Database &database);

    [[nodiscard]] qint64 balance(qint64 customerId);
    // The customer's transactions, newest first: {"type" ("credit" or "debit"), "amount",
    // "balance" (after it), "date" ("yyyy-MM-dd HH:mm:ss"), "details"}, amounts as decimal
    // texts with two decimals, as the wallet plug-in writes them.
    [[nodiscard]] QJsonArray transactions(qint64 customerId);

    // Puts money in; false for an amount below 1 or a balance that would leave 64 bits.
    bool credit(qint64 customerId, qint64 amount, const QString &details);
    // Takes money out; false when the balance is too small (nothing changes then).
    bool debit(qint64 customerId, qint64 amount, const QString &details);

    // A top-up order of this amount for the customer, credited once it is paid.
    void addTopUp(qint64 orderId, qint64 customerId, qint64 amount);
    // Credits the top-up of a paid order, once; false when the order is no top-up or has
    // been credited already.
    bool creditTopUp(qint64 orderId);

    // Pays as much of the order as the wallet holds, up to the amount due; returns what was
    // taken (0 when the wallet is empty).
    qint64 payOrder(qint64 orderId, qint64 customerId, qint64 due);
    // What the wallet paid of the order (0: nothing).
    [[nodiscard]] qint64 paidOf(qint64 orderId);

private:
    bool add(qint64 customerId, qint64 amount, bool isCredit, const QString &details);

    Database &m_database;
};

// An amount as the wallet plug-in writes it: "12500.00".
[[nodiscard]] QString walletAmount(qint64 amount);

// The top-up rules of the settings document's "wallet" block: the product that stands for a
// top-up and the smallest and largest amount (whole numbers as texts or numbers; missing: 0).
struct TopUpRules
{
    qint64 productId = 0; // 0: the shop sells no top-ups
    QString productTitle;
    qint64 minimum = 0;
    qint64 maximum = 0;
};
[[nodiscard]] TopUpRules topUpRules(const std::optional<std::string> &settingsDocument);

} // namespace demoshop
