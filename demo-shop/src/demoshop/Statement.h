#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace demoshop {

// One prepared SQLite statement, finalized when it goes. Preparing and stepping throw
// std::runtime_error when SQLite refuses them; done() only says whether the statement ran to
// its end.
class Statement final
{
public:
    Statement(sqlite3 *db, const char *sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(db));
    }
    Statement(sqlite3 *db, const std::string &sql)
        : Statement(db, sql.c_str())
    {
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &bind(int index, qint64 value)
    {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Statement &bind(int index, std::string_view text)
    {
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        return bind(index, std::string_view(utf8.constData(), size_t(utf8.size())));
    }

    // True while there is a row.
    bool step()
    {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(m_db));
        return result == SQLITE_ROW;
    }
    // Runs a statement that gives no rows; false when SQLite refused it (a broken constraint).
    [[nodiscard]] bool done() { return sqlite3_step(m_statement) == SQLITE_DONE; }

    [[nodiscard]] qint64 integer(int column) const
    {
        return sqlite3_column_int64(m_statement, column);
    }
    [[nodiscard]] QString text(int column) const
    {
        const auto *bytes =
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
    }
    [[nodiscard]] std::string bytes(int column) const
    {
        const auto *value = sqlite3_column_text(m_statement, column);
        return value ? std::string(reinterpret_cast<const char *>(value),
                                   size_t(sqlite3_column_bytes(m_statement, column)))
                     : std::string();
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace demoshop
