#pragma once

#include <map>
#include <mutex>
#include <string>

struct sqlite3;

namespace demoshop {

// The shop's own records: customers, orders with their items, and product reviews.
// One connection guarded by a mutex, since handlers run on the server's worker threads.
// The schema is created when missing; its version is kept in PRAGMA user_version so that
// later versions can extend it in place.
class Database final
{
public:
    static constexpr int SchemaVersion = 1;

    // An empty path opens a private in-memory database. Throws std::runtime_error when the
    // file cannot be opened or the schema cannot be made.
    explicit Database(const std::string &path);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs statements that return no rows; throws std::runtime_error on failure.
    void exec(const std::string &sql);
    [[nodiscard]] bool hasTable(const std::string &name);
    [[nodiscard]] int schemaVersion();

    // Units that orders still standing hold (every status but "cancelled", "failed" and
    // "refunded"), by variation id for lines with a variation and by product id otherwise.
    // The catalogue takes them off the stock it counts and adds them to the units sold.
    [[nodiscard]] std::map<int, long long> unitsTaken();

    // Direct access for handlers that need prepared statements: hold the lock for as long
    // as the connection is used.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock()
    {
        return std::unique_lock(m_mutex);
    }
    [[nodiscard]] sqlite3 *handle() const { return m_db; }

private:
    void createSchema();
    [[nodiscard]] long long queryInteger(const std::string &sql);

    std::recursive_mutex m_mutex;
    sqlite3 *m_db = nullptr;
};

} // namespace demoshop
