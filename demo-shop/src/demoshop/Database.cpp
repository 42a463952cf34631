/*
 * Opens the shop's single SQLite connection, applies the connection settings and creates the
 * version-1 schema when the file's user_version is lower. exec, hasTable, queryInteger and
 * unitsTaken each take the recursive lock. This lets createSchema hold the lock across its whole
 * transaction while it calls exec and schemaVersion on the same thread.
 */
#include "Database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace demoshop {

namespace {

// Money is kept in whole units of the shop's currency, as 64-bit integers.
constexpr const char *Schema = R"sql(
CREATE TABLE IF NOT EXISTS customers (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    user_name   TEXT NOT NULL UNIQUE,
    email       TEXT NOT NULL DEFAULT '',
    password    TEXT NOT NULL DEFAULT '',
    first_name  TEXT NOT NULL DEFAULT '',
    last_name   TEXT NOT NULL DEFAULT '',
    phone       TEXT NOT NULL DEFAULT '',
    address     TEXT NOT NULL DEFAULT '',
    city        TEXT NOT NULL DEFAULT '',
    state       TEXT NOT NULL DEFAULT '',
    postcode    TEXT NOT NULL DEFAULT '',
    google_id   TEXT,
    created_at  TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE IF NOT EXISTS orders (
    id                   INTEGER PRIMARY KEY AUTOINCREMENT,
    order_key            TEXT NOT NULL,
    customer_id          INTEGER REFERENCES customers(id),
    status               TEXT NOT NULL DEFAULT 'pending',
    payment_method       TEXT NOT NULL DEFAULT '',
    payment_method_title TEXT NOT NULL DEFAULT '',
    shipping_method      TEXT NOT NULL DEFAULT '',
    shipping_total       INTEGER NOT NULL DEFAULT 0,
    discount_total       INTEGER NOT NULL DEFAULT 0,
    coupon               TEXT NOT NULL DEFAULT '',
    total                INTEGER NOT NULL DEFAULT 0,
    billing              TEXT NOT NULL DEFAULT '{}',
    shipping             TEXT NOT NULL DEFAULT '{}',
    note                 TEXT NOT NULL DEFAULT '',
    created_at           TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE TABLE IF NOT EXISTS order_items (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    order_id     INTEGER NOT NULL REFERENCES orders(id) ON DELETE CASCADE,
    product_id   INTEGER NOT NULL,
    variation_id INTEGER NOT NULL DEFAULT 0,
    name         TEXT NOT NULL DEFAULT '',
    quantity     INTEGER NOT NULL DEFAULT 1,
    price        INTEGER NOT NULL DEFAULT 0,
    total        INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS order_items_by_order ON order_items(order_id);
CREATE TABLE IF NOT EXISTS reviews (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    product_id  INTEGER NOT NULL,
    parent      INTEGER NOT NULL DEFAULT 0,
    author      TEXT NOT NULL DEFAULT '',
    email       TEXT NOT NULL DEFAULT '',
    content     TEXT NOT NULL DEFAULT '',
    approved    INTEGER NOT NULL DEFAULT 1,
    created_at  TEXT NOT NULL DEFAULT (datetime('now'))
);
CREATE INDEX IF NOT EXISTS reviews_by_product ON reviews(product_id);
)sql";

} // namespace

Database::Database(const std::string &path)
{
    // ":memory:" gives this connection a database of its own, which is gone when the connection
    // closes.
    const std::string name = path.empty() ? std::string(":memory:") : path;
    // FULLMUTEX serializes calls on the connection inside SQLite. The class's own mutex is still
    // needed to keep multi-step sequences together.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // open_v2 usually leaves a handle even when it fails, and that handle still has to be closed;
    // a null handle means SQLite could not allocate one.
    if (sqlite3_open_v2(name.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error("cannot open database " + name + ": " + message);
    }
    // A statement waits up to 5000 ms for a lock held by another connection before it fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 5000);
    // Foreign keys are off by default and are set per connection; the ON DELETE CASCADE rules of
    // order_items and password_resets depend on this.
    exec("PRAGMA foreign_keys = ON");
    // Skipped for the in-memory database, which cannot use WAL.
    if (!path.empty())
        exec("PRAGMA journal_mode = WAL");
    createSchema();
}

Database::~Database()
{
    sqlite3_close(m_db);
}

void Database::exec(const std::string &sql)
{
    auto guard = lock();
    char *error = nullptr;
    // sqlite3_exec runs each statement in the string in turn, which is how the whole Schema goes
    // through one call. The error text it allocates is freed before throwing.
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("SQL failed: " + message);
    }
}

bool Database::hasTable(const std::string &name)
{
    auto guard = lock();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

// A new file reads 0, since user_version starts at 0.
int Database::schemaVersion()
{
    return static_cast<int>(queryInteger("PRAGMA user_version"));
}

void Database::createSchema()
{
    auto guard = lock();
    // A file already at this version, or a newer one, is left untouched.
    if (schemaVersion() >= SchemaVersion)
        return;
    // Tables and version number are written in one transaction, so a failure leaves neither
    // behind.
    exec("BEGIN");
    try {
        exec(Schema);
        exec("PRAGMA user_version = " + std::to_string(SchemaVersion));
        exec("COMMIT");
    } catch (...) {
        // The rollback goes straight to SQLite rather than through exec, so a failure of its own
        // cannot throw and replace the error being rethrown.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::map<int, long long> Database::unitsTaken()
{
    // CASE counts a line against its variation when it has one. For example, a line for product 12
    // with variation 40 and quantity 2, plus a line for product 12 alone with quantity 1, give
    // {40: 2, 12: 1}.
    static constexpr const char *Sql = R"sql(
SELECT CASE WHEN i.variation_id > 0 THEN i.variation_id ELSE i.product_id END AS item,
       SUM(i.quantity)
FROM order_items i JOIN orders o ON o.id = i.order_id
WHERE o.status NOT IN ('cancelled', 'failed', 'refunded')
GROUP BY item
)sql";
    auto guard = lock();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, Sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(m_db));
    std::map<int, long long> units;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        units[sqlite3_column_int(statement, 0)] += sqlite3_column_int64(statement, 1);
    }
    sqlite3_finalize(statement);
    return units;
}

long long Database::queryInteger(const std::string &sql)
{
    auto guard = lock();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(m_db));
    const long long value =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_finalize(statement);
    return value;
}

} // namespace demoshop
