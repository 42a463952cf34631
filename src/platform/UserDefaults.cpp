/*
 * Keeps every preference in a hash in memory, filled once from the prefs table of a SQLite file
 * when the store is built. Each change is written through to that table as a CBOR blob, and reads
 * never touch the database. A process-wide counter stamps each write or removal of a key and each
 * new store, and revision() hands those stamps to readers. When the file cannot be opened the
 * handle stays null, and writes change only the copy in memory. standard() builds the shared store
 * lazily from storagePath(), and setStoragePath() drops it so the next use reopens at the new
 * path.
 */
#include "UserDefaults.h"

#include "Log.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sqlite3.h>

#include <memory>

namespace platform {

namespace {

QString &configuredPath()
{
    static QString path;
    return path;
}

std::unique_ptr<UserDefaults> &standardStore()
{
    static std::unique_ptr<UserDefaults> store;
    return store;
}

// Store epochs and key revisions share this counter, which starts at 1, so no two stamps in the
// process are equal; this also holds for a key's revision after the store is reopened.
quint64 nextRevision()
{
    static quint64 counter = 0;
    return ++counter;
}

QByteArray encode(const QJsonValue &value)
{
    return QCborValue::fromJsonValue(value).toCbor();
}

// A blob that is not valid CBOR yields Undefined, which load() takes as a row to skip.
QJsonValue decode(const QByteArray &bytes)
{
    QCborParserError error;
    const QCborValue v = QCborValue::fromCbor(bytes, &error);
    if (error.error != QCborError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    return v.toJsonValue();
}

} // namespace

UserDefaults &UserDefaults::standard()
{
    auto &store = standardStore();
    if (!store)
        store = std::make_unique<UserDefaults>(storagePath());
    return *store;
}

void UserDefaults::setStoragePath(const QString &path)
{
    configuredPath() = path;
    resetStandard();
}

QString UserDefaults::storagePath()
{
    // A configured path wins over the environment; with STOREFRONT_DATA_DIR=/data the file is
    // /data/preferences.sqlite.
    if (!configuredPath().isEmpty())
        return configuredPath();
    const QByteArray dir = qgetenv("STOREFRONT_DATA_DIR");
    const QString base = dir.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             : QString::fromLocal8Bit(dir);
    return base + QStringLiteral("/preferences.sqlite");
}

QString UserDefaults::dataDirectory()
{
    const QFileInfo folder(QFileInfo(storagePath()).absolutePath());
    // canonicalFilePath() is empty while the folder does not exist yet, so the cleaned absolute
    // path stands in for it.
    const QString canonical = folder.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder.absoluteFilePath()) : canonical;
}

void UserDefaults::resetStandard()
{
    standardStore().reset();
}

UserDefaults::UserDefaults(const QString &path)
    : m_epoch(nextRevision())
{
    // The epoch is taken in the initializer before load(), so keys read from the file report it
    // until they are next written.
    open(path);
    load();
}

UserDefaults::~UserDefaults()
{
    if (m_db)
        sqlite3_close(m_db);
}

void UserDefaults::open(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The store may hold secrets (the fallback of the secret store): only the user reads it.
    // SQLite gives its journal files the permissions of the database file.
    {
        QFile file(path);
        // An existing file is left as it is; a new one is created empty so it can be made
        // owner-only before SQLite opens it.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (sqlite3_open(path.toUtf8().constData(), &m_db) != SQLITE_OK) {
        Log::write(QStringLiteral("Preference store could not be opened: %1")
                       .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
        // sqlite3_open can hand back a handle even when it fails, so it is closed; m_db is left
        // null, which every later method checks.
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // Waits up to 5 seconds for a lock held by another connection to the same file before a
    // statement fails as busy.
    sqlite3_busy_timeout(m_db, 5000);
    // WAL with full sync: a committed write survives a crash of the process or the machine,
    // and a write cut short is rolled back as a whole. Secure delete overwrites what a write
    // replaces or removes, so a replaced secret does not linger in the file's free space.
    const char *setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "PRAGMA secure_delete=ON;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value BLOB NOT NULL);";
    char *err = nullptr;
    // A failed setup is only logged; the connection stays open and later statements report their
    // own errors.
    if (sqlite3_exec(m_db, setup, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::write(QStringLiteral("Preference store could not be prepared: %1")
                       .arg(QString::fromUtf8(err ? err : "")));
        sqlite3_free(err);
    }
}

void UserDefaults::load()
{
    if (!m_db)
        return;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const auto *k = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        const auto *blob = static_cast<const char *>(sqlite3_column_blob(stmt, 1));
        const int size = sqlite3_column_bytes(stmt, 1);
        const QJsonValue v = decode(QByteArray(blob, size));
        // Rows with a null key or an undecodable value are left out of memory but stay in the
        // file.
        if (k && !v.isUndefined())
            m_values.insert(QString::fromUtf8(k), v);
    }
    sqlite3_finalize(stmt);
}

QJsonValue UserDefaults::value(const QString &key) const
{
    return m_values.value(key, QJsonValue(QJsonValue::Undefined));
}

bool UserDefaults::contains(const QString &key) const
{
    return m_values.contains(key);
}

void UserDefaults::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined()) {
        remove(key);
        return;
    }
    m_values.insert(key, value);
    // Memory and revision change before the write, so a failed write is only logged and the new
    // value still reads back until the store is reopened.
    m_revisions[key] = nextRevision();
    store(key, value);
}

void UserDefaults::remove(const QString &key)
{
    m_values.remove(key);
    // A removal stamps a new revision even for a key that was not there.
    m_revisions[key] = nextRevision();
    store(key, QJsonValue(QJsonValue::Undefined));
}

void UserDefaults::setValues(const QList<QPair<QString, QJsonValue>> &changes)
{
    for (const auto &[key, value] : changes) {
        if (value.isUndefined())
            m_values.remove(key);
        else
            m_values.insert(key, value);
        m_revisions[key] = nextRevision();
    }
    // Memory and revisions are updated even without a database, as in setValue.
    if (!m_db)
        return;
    // One transaction: the write-ahead log commits all of it or, after a crash, none of it.
    const bool inTransaction =
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto &[key, value] : changes)
        store(key, value);
    if (inTransaction && sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::write(QStringLiteral("Preference store write failed: %1")
                       .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
        // After a failed COMMIT the file rolls back, while memory keeps the new values.
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void UserDefaults::store(const QString &key, const QJsonValue &value)
{
    if (!m_db)
        return;
    const bool removing = value.isUndefined();
    sqlite3_stmt *stmt = nullptr;
    // INSERT OR REPLACE overwrites the row with the same primary key; SQLITE_TRANSIENT makes
    // SQLite copy k and v, which are freed when this method returns.
    const char *sql = removing ? "DELETE FROM prefs WHERE key = ?1"
                               : "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)";
    if (sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return;
    const QByteArray k = key.toUtf8();
    sqlite3_bind_text(stmt, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    const QByteArray v = removing ? QByteArray() : encode(value);
    if (!removing)
        sqlite3_bind_blob(stmt, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    // A failed delete is not logged.
    if (sqlite3_step(stmt) != SQLITE_DONE && !removing)
        Log::write(QStringLiteral("Preference store write failed: %1")
                       .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    sqlite3_finalize(stmt);
}

} // namespace platform
