/*
 * Looks up, registers and authenticates customers over the shop's SQLite connection, and records
 * password-reset requests in a table of its own. Every customer query selects the same column list
 * and turns the row into a Customer with readCustomer, so the two must stay in step. Methods that
 * write take the database's recursive lock and then call helpers that lock again, so a check and
 * the write after it run with no other thread's statements in between. Slow password hashing is
 * done before the lock is taken.
 */
#include "Customers.h"

#include "Database.h"
#include "PasswordHash.h"
#include "Statement.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QString>

#include <sqlite3.h>

#include <stdexcept>

namespace demoshop {

namespace {

// The customers table itself belongs to the shop's schema; the reset requests are ours.
constexpr const char *OwnSchema = R"sql(
CREATE TABLE IF NOT EXISTS password_resets (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    customer_id INTEGER NOT NULL REFERENCES customers(id) ON DELETE CASCADE,
    key_hash    TEXT NOT NULL,
    expires_at  TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS password_resets_by_customer ON password_resets(customer_id);
)sql";

// readCustomer reads these by position, so the order must match its indexes. IFNULL turns a
// missing Google id into an empty string.
constexpr const char *Columns = "id, user_name, email, first_name, last_name, phone, address, "
                                "city, state, postcode, IFNULL(google_id, ''), created_at";

Customer readCustomer(const Statement &row)
{
    Customer c;
    c.id = row.integer(0);
    c.userName = row.bytes(1);
    c.email = row.bytes(2);
    c.firstName = row.bytes(3);
    c.lastName = row.bytes(4);
    c.phone = row.bytes(5);
    c.address = row.bytes(6);
    c.city = row.bytes(7);
    c.state = row.bytes(8);
    c.postcode = row.bytes(9);
    c.googleId = row.bytes(10);
    c.createdAt = row.bytes(11);
    return c;
}

bool looksLikeEmail(std::string_view email)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^@\\s]+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2,}$"));
    return pattern.match(QString::fromUtf8(email.data(), qsizetype(email.size()))).hasMatch();
}

// Thirty-two random bytes, filled as eight 32-bit words from the system generator, become 43
// base64url characters without padding.
std::string randomKey()
{
    QByteArray bytes(32, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          int(bytes.size() / sizeof(quint32)));
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
        .toStdString();
}

} // namespace

Customers::Customers(Database &database)
    : m_database(database)
{
    m_database.exec(OwnSchema);
}

// Each caller passes a literal fragment that uses the value as parameter 1. ORDER BY id picks the
// oldest customer when several rows match, which can happen for e-mail because that column is not
// unique.
std::optional<Customer> Customers::findOne(const char *where, std::string_view value)
{
    auto guard = m_database.lock();
    Statement query(m_database.handle(), std::string("SELECT ") + Columns +
                                             " FROM customers WHERE " + where +
                                             " ORDER BY id LIMIT 1");
    query.bind(1, value);
    if (!query.step())
        return std::nullopt;
    return readCustomer(query);
}

std::optional<Customer> Customers::findById(long long id)
{
    auto guard = m_database.lock();
    Statement query(m_database.handle(),
                    std::string("SELECT ") + Columns + " FROM customers WHERE id = ?");
    query.bind(1, id);
    if (!query.step())
        return std::nullopt;
    return readCustomer(query);
}

std::optional<Customer> Customers::byId(long long id)
{
    return findById(id);
}

std::optional<Customer> Customers::byLogin(std::string_view userNameOrEmail)
{
    if (userNameOrEmail.empty())
        return std::nullopt;
    // An exact user-name match is tried first and wins, even over a customer whose e-mail matches;
    // only then is the e-mail compared, with lower() on both sides.
    if (auto byName = findOne("user_name = ?1", userNameOrEmail))
        return byName;
    return findOne("email <> '' AND lower(email) = lower(?1)", userNameOrEmail);
}

std::optional<Customer> Customers::byGoogleId(std::string_view googleId)
{
    if (googleId.empty())
        return std::nullopt;
    return findOne("google_id = ?1", googleId);
}

// True when any customer other than exceptId has this text as user name, or as e-mail ignoring
// case. An exceptId of 0 excludes no one, since AUTOINCREMENT ids start at 1. Empty text is never
// taken.
bool Customers::takenByOther(std::string_view name, long long exceptId)
{
    if (name.empty())
        return false;
    auto guard = m_database.lock();
    Statement query(m_database.handle(),
                    "SELECT 1 FROM customers WHERE id <> ?1 AND (user_name = ?2 OR "
                    "(email <> '' AND lower(email) = lower(?2))) LIMIT 1");
    query.bind(1, exceptId).bind(2, name);
    return query.step();
}

Customers::Created Customers::create(std::string_view userName, std::string_view email,
                                     std::string_view password, const CustomerDetails &details)
{
    if (!looksLikeEmail(email))
        return {CreateError::BadEmail, std::nullopt};
    if (password.empty())
        return {CreateError::EmptyPassword, std::nullopt};
    const std::string name(userName.empty() ? email : userName);
    // The slow hash is made before the lock is taken, so other requests are not held up.
    const std::string hash = PasswordHash::make(password);
    // The lock is held from the duplicate check through the insert and the read-back. No other
    // thread using this Database can claim the name in between, and last_insert_rowid is this
    // insert's row.
    auto guard = m_database.lock();
    // Both texts are checked against user names and e-mails alike, so a user name equal to
    // someone's e-mail is refused as well.
    if (takenByOther(name, 0) || takenByOther(email, 0))
        return {CreateError::Taken, std::nullopt};
    Statement insert(m_database.handle(),
                     "INSERT INTO customers (user_name, email, password, first_name, last_name, "
                     "phone, address, city, state, postcode) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, name).bind(2, email).bind(3, hash);
    insert.bind(4, details.firstName).bind(5, details.lastName).bind(6, details.phone);
    insert.bind(7, details.address).bind(8, details.city).bind(9, details.state);
    insert.bind(10, details.postcode);
    insert.step();
    return {CreateError::None, findById(sqlite3_last_insert_rowid(m_database.handle()))};
}

std::optional<Customer> Customers::createFromGoogle(std::string_view email,
                                                    std::string_view googleId,
                                                    std::string_view firstName,
                                                    std::string_view lastName)
{
    auto guard = m_database.lock();
    // Only the e-mail is checked, since it becomes both user name and e-mail; a taken e-mail gives
    // nullopt and writes no row.
    if (takenByOther(email, 0))
        return std::nullopt;
    // ?1 is bound once and fills both user_name and email; the password is stored as empty text.
    Statement insert(m_database.handle(),
                     "INSERT INTO customers (user_name, email, password, first_name, last_name, "
                     "google_id) VALUES (?1, ?1, '', ?2, ?3, ?4)");
    insert.bind(1, email).bind(2, firstName).bind(3, lastName).bind(4, googleId);
    insert.step();
    return findById(sqlite3_last_insert_rowid(m_database.handle()));
}

void Customers::linkGoogle(long long id, std::string_view googleId)
{
    auto guard = m_database.lock();
    Statement update(m_database.handle(), "UPDATE customers SET google_id = ? WHERE id = ?");
    update.bind(1, googleId).bind(2, id);
    update.step();
}

bool Customers::updateDetails(long long id, const CustomerDetails &details)
{
    auto guard = m_database.lock();
    Statement update(m_database.handle(),
                     "UPDATE customers SET first_name = ?, last_name = ?, phone = ?, address = ?, "
                     "city = ?, state = ?, postcode = ? WHERE id = ?");
    update.bind(1, details.firstName).bind(2, details.lastName).bind(3, details.phone);
    update.bind(4, details.address).bind(5, details.city).bind(6, details.state);
    update.bind(7, details.postcode).bind(8, id);
    update.step();
    // sqlite3_changes counts the rows this UPDATE changed, read under the same lock; 0 means no
    // customer has this id.
    return sqlite3_changes(m_database.handle()) > 0;
}

Customers::PasswordCheck Customers::checkPassword(std::string_view login,
                                                  std::string_view password, Customer *customer)
{
    // The customer is found under one lock and the stored hash is read under another. verify runs
    // after both are released, because it is slow.
    const std::optional<Customer> found = byLogin(login);
    if (!found)
        return PasswordCheck::UnknownUser;
    std::string stored;
    {
        auto guard = m_database.lock();
        Statement query(m_database.handle(), "SELECT password FROM customers WHERE id = ?");
        query.bind(1, found->id);
        if (query.step())
            stored = query.bytes(0);
    }
    if (!PasswordHash::verify(password, stored))
        return PasswordCheck::Wrong;
    if (customer)
        *customer = *found;
    return PasswordCheck::Correct;
}

bool Customers::acceptsCredential(const Customer &customer, std::string_view credential)
{
    if (credential.empty())
        return false;
    // A linked Google account's id is accepted on an exact match. Otherwise the credential is
    // checked as a password through the user name; user_name is unique and byLogin tries it first,
    // so this resolves to the same customer.
    if (!customer.googleId.empty() && customer.googleId == credential)
        return true;
    return checkPassword(customer.userName, credential) == PasswordCheck::Correct;
}

bool Customers::setPassword(long long id, std::string_view password)
{
    if (password.empty())
        return false;
    // Hashed before the lock; false for an empty password or when no row has this id.
    const std::string hash = PasswordHash::make(password);
    auto guard = m_database.lock();
    Statement update(m_database.handle(), "UPDATE customers SET password = ? WHERE id = ?");
    update.bind(1, hash).bind(2, id);
    update.step();
    return sqlite3_changes(m_database.handle()) > 0;
}

bool Customers::requestPasswordReset(std::string_view login)
{
    const std::optional<Customer> customer = byLogin(login);
    if (!customer)
        return false;
    // Only the SHA-256 of the key is stored, as 64 hex characters.
    const QByteArray keyHash = QCryptographicHash::hash(QByteArray::fromStdString(randomKey()),
                                                        QCryptographicHash::Sha256)
                                   .toHex();
    auto guard = m_database.lock();
    // datetime('now', '+1 hour') stores fixed-width 'YYYY-MM-DD HH:MM:SS' text, so
    // pendingPasswordResets can compare it as text against datetime('now') and get time order.
    Statement insert(m_database.handle(),
                     "INSERT INTO password_resets (customer_id, key_hash, expires_at) "
                     "VALUES (?, ?, datetime('now', '+1 hour'))");
    insert.bind(1, customer->id).bind(2, keyHash.toStdString());
    insert.step();
    return true;
}

// Counts only requests whose expiry is still ahead; expired rows stay in the table and simply stop
// counting.
int Customers::pendingPasswordResets(long long id)
{
    auto guard = m_database.lock();
    Statement query(m_database.handle(), "SELECT COUNT(*) FROM password_resets "
                                         "WHERE customer_id = ? AND expires_at > datetime('now')");
    query.bind(1, id);
    return query.step() ? int(query.integer(0)) : 0;
}

// "id" stays a JSON number while every other field is text; userName goes out as "username" and
// createdAt as "date_created".
QJsonObject Customers::record(const Customer &c)
{
    return QJsonObject{
        {QStringLiteral("id"), c.id},
        {QStringLiteral("username"), QString::fromStdString(c.userName)},
        {QStringLiteral("email"), QString::fromStdString(c.email)},
        {QStringLiteral("first_name"), QString::fromStdString(c.firstName)},
        {QStringLiteral("last_name"), QString::fromStdString(c.lastName)},
        {QStringLiteral("phone"), QString::fromStdString(c.phone)},
        {QStringLiteral("address"), QString::fromStdString(c.address)},
        {QStringLiteral("city"), QString::fromStdString(c.city)},
        {QStringLiteral("state"), QString::fromStdString(c.state)},
        {QStringLiteral("postcode"), QString::fromStdString(c.postcode)},
        {QStringLiteral("date_created"), QString::fromStdString(c.createdAt)},
    };
}

// The contact fields get billing_ names (phone becomes billing_phone, address becomes
// billing_address_1); user name, e-mail and dates are left out.
QJsonObject Customers::meta(const Customer &c)
{
    return QJsonObject{
        {QStringLiteral("first_name"), QString::fromStdString(c.firstName)},
        {QStringLiteral("last_name"), QString::fromStdString(c.lastName)},
        {QStringLiteral("billing_phone"), QString::fromStdString(c.phone)},
        {QStringLiteral("billing_address_1"), QString::fromStdString(c.address)},
        {QStringLiteral("billing_city"), QString::fromStdString(c.city)},
        {QStringLiteral("billing_state"), QString::fromStdString(c.state)},
        {QStringLiteral("billing_postcode"), QString::fromStdString(c.postcode)},
    };
}

} // namespace demoshop
