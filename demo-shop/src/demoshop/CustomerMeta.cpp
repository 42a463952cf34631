/*
 * Keeps one JSON object per customer in its own table, always read and written back whole. merge
 * reads the stored object, lays the new top-level keys over it and upserts the result. Both
 * methods hold the database's lock, and merge calls read while already holding it, which the
 * recursive mutex allows.
 */
#include "CustomerMeta.h"

#include "Database.h"

#include <QJsonDocument>

#include <sqlite3.h>

#include <stdexcept>
#include <string>

namespace demoshop {

namespace {

// Prepares one statement or throws with SQLite's message; the caller must finalize the statement
// it gets back.
sqlite3_stmt *prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(db));
    return statement;
}

} // namespace

CustomerMeta::CustomerMeta(Database &database)
    : m_database(database)
{
    m_database.exec("CREATE TABLE IF NOT EXISTS customer_form_meta ("
                    "customer_id INTEGER PRIMARY KEY, meta TEXT NOT NULL)");
}

QJsonObject CustomerMeta::read(long long customerId)
{
    auto guard = m_database.lock();
    sqlite3_stmt *statement =
        prepare(m_database.handle(), "SELECT meta FROM customer_form_meta WHERE customer_id = ?");
    sqlite3_bind_int64(statement, 1, customerId);
    QJsonObject meta;
    // With no row the object stays empty, and stored text that is not a JSON object also gives an
    // empty object.
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = sqlite3_column_text(statement, 0);
        const int size = sqlite3_column_bytes(statement, 0);
        meta = QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(text), size))
                   .object();
    }
    sqlite3_finalize(statement);
    return meta;
}

void CustomerMeta::merge(long long customerId, const QJsonObject &values)
{
    auto guard = m_database.lock();
    QJsonObject meta = read(customerId);
    // Only top-level keys are replaced: a nested object in values overwrites the stored one whole
    // rather than merging into it.
    for (auto it = values.begin(); it != values.end(); ++it)
        meta.insert(it.key(), it.value());
    const QByteArray text = QJsonDocument(meta).toJson(QJsonDocument::Compact);
    sqlite3_stmt *statement = prepare(
        m_database.handle(), "INSERT INTO customer_form_meta (customer_id, meta) VALUES (?, ?) "
                             "ON CONFLICT(customer_id) DO UPDATE SET meta = excluded.meta");
    sqlite3_bind_int64(statement, 1, customerId);
    sqlite3_bind_text(statement, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE)
        throw std::runtime_error("SQL failed: the customer meta was not written");
}

} // namespace demoshop
