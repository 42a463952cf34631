#pragma once

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

struct sqlite3;

namespace platform {

// The application's preference store: typed values (text, number, boolean, array, dictionary)
// by key, kept in SQLite (WAL, full sync). Every write is durable before it returns, and a crash
// at any moment leaves each key holding either its old or its new value.
class UserDefaults final
{
public:
    // The store used by the application. Opened on first use at storagePath().
    static UserDefaults &standard();

    // Where the store lives; set before first use (tests give every test its own file).
    static void setStoragePath(const QString &path);
    [[nodiscard]] static QString storagePath();
    // The application's data folder, the one storagePath() is in (STOREFRONT_DATA_DIR when
    // set), as one canonical path: what belongs to one instance of the application's data.
    [[nodiscard]] static QString dataDirectory();
    // Closes the standard store so that the next use opens storagePath() afresh.
    static void resetStandard();

    explicit UserDefaults(const QString &path);
    ~UserDefaults();
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;

    // Undefined when the key is missing.
    [[nodiscard]] QJsonValue value(const QString &key) const;
    [[nodiscard]] bool contains(const QString &key) const;
    void setValue(const QString &key, const QJsonValue &value);
    void remove(const QString &key);
    // Writes several keys as one change: after a crash at any moment either every one of them
    // holds its new value or none does. An undefined value removes its key.
    void setValues(const QList<QPair<QString, QJsonValue>> &changes);

    // Changes whenever the key is written or removed, or the store is opened again (unique in
    // the process); readers that keep a parsed copy of a value compare it to know when to parse
    // again.
    [[nodiscard]] quint64 revision(const QString &key) const
    {
        return m_revisions.value(key, m_epoch);
    }

    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }

private:
    void open(const QString &path);
    void load();
    // Writes or removes one key in the database (within the caller's transaction, if any).
    void store(const QString &key, const QJsonValue &value);

    sqlite3 *m_db = nullptr;
    QHash<QString, QJsonValue> m_values;
    QHash<QString, quint64> m_revisions;
    quint64 m_epoch = 0;
};

} // namespace platform
