#pragma once

#include <QJsonObject>

#include <optional>
#include <string>
#include <string_view>

namespace demoshop {

class Database;

// A shop customer as the shop keeps it. The password is kept only as a salted, slow hash
// (PasswordHash); an account made by Google sign-in has none until one is set.
struct Customer
{
    long long id = 0;
    std::string userName;
    std::string email;
    std::string firstName;
    std::string lastName;
    std::string phone;
    std::string address;
    std::string city;
    std::string state; // the province, as the customer chose it
    std::string postcode;
    std::string googleId; // the Google account's user id, for accounts linked to one
    std::string createdAt;
};

// What a customer may change of their own record.
struct CustomerDetails
{
    std::string firstName;
    std::string lastName;
    std::string phone;
    std::string address;
    std::string city;
    std::string state;
    std::string postcode;
};

// The customers in the shop's database: look-ups, registration, sign-in checks, profile and
// password changes and password-reset requests. Creates its own tables when they are missing.
// Every query binds its values (nothing a customer sends becomes SQL). Any thread; each call
// holds the database's lock while it uses the connection.
class Customers final
{
public:
    explicit Customers(Database &database);

    [[nodiscard]] std::optional<Customer> byId(long long id);
    // By user name, or by e-mail (compared without regard to case).
    [[nodiscard]] std::optional<Customer> byLogin(std::string_view userNameOrEmail);
    [[nodiscard]] std::optional<Customer> byGoogleId(std::string_view googleId);

    enum class CreateError { None, BadEmail, Taken, EmptyPassword };
    struct Created
    {
        CreateError error = CreateError::None;
        std::optional<Customer> customer;
    };
    // A new customer with a password. The e-mail must look like one; neither the user name
    // nor the e-mail may belong to another customer (as user name or e-mail).
    [[nodiscard]] Created create(std::string_view userName, std::string_view email,
                                 std::string_view password, const CustomerDetails &details);
    // A new customer from a Google account: user name and e-mail are the account's e-mail,
    // and there is no password.
    [[nodiscard]] std::optional<Customer> createFromGoogle(std::string_view email,
                                                           std::string_view googleId,
                                                           std::string_view firstName,
                                                           std::string_view lastName);
    void linkGoogle(long long id, std::string_view googleId);
    [[nodiscard]] bool updateDetails(long long id, const CustomerDetails &details);

    enum class PasswordCheck { Correct, UnknownUser, Wrong };
    // The customer whose user name or e-mail is given, when the password is theirs.
    [[nodiscard]] PasswordCheck checkPassword(std::string_view login, std::string_view password,
                                              Customer *customer = nullptr);
    // The credentials the app sends again with later requests: the password, or, for an
    // account linked to a Google account, that account's user id (what the app keeps as the
    // password after a Google sign-in).
    [[nodiscard]] bool acceptsCredential(const Customer &customer, std::string_view credential);
    [[nodiscard]] bool setPassword(long long id, std::string_view password);

    // Records a password-reset request for a known customer (a one-time key, kept only as
    // its hash, valid for an hour); false for an unknown user name or e-mail.
    [[nodiscard]] bool requestPasswordReset(std::string_view login);
    [[nodiscard]] int pendingPasswordResets(long long id);

    // The customer record the shop's replies carry ("id", "username", "email", names, phone,
    // address, city, state, postcode, "date_created").
    [[nodiscard]] static QJsonObject record(const Customer &customer);
    // The customer meta: the record's fields under the shop's user-meta names.
    [[nodiscard]] static QJsonObject meta(const Customer &customer);

private:
    [[nodiscard]] std::optional<Customer> findOne(const char *where, std::string_view value);
    [[nodiscard]] std::optional<Customer> findById(long long id);
    [[nodiscard]] bool takenByOther(std::string_view name, long long exceptId);

    Database &m_database;
};

} // namespace demoshop
