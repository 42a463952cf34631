#pragma once

#include <QString>

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace demoshop {

// One prepared SQLite statement, finalized when it goes; values are always bound, never
// written into the SQL. Throws std::runtime_error when SQLite refuses the statement or a step.
// Hold the database's lock while it is used.
class SqlStatement final
{
public:
    SqlStatement(sqlite3 *db, const std::string &sql)
        : m_db(db)
    {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(db));
    }
    ~SqlStatement() { sqlite3_finalize(m_statement); }
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    SqlStatement &bind(int index, long long value)
    {
        sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    SqlStatement &bind(int index, std::string_view text)
    {
        sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    SqlStatement &bind(int index, const QString &text) { return bind(index, text.toStdString()); }
    // True while there is a row.
    bool step()
    {
        const int result = sqlite3_step(m_statement);
        if (result != SQLITE_ROW && result != SQLITE_DONE)
            throw std::runtime_error(std::string("SQL failed: ") + sqlite3_errmsg(m_db));
        return result == SQLITE_ROW;
    }
    [[nodiscard]] long long integer(int column) const
    {
        return sqlite3_column_int64(m_statement, column);
    }
    [[nodiscard]] QString text(int column) const
    {
        const auto *bytes =
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace demoshop
