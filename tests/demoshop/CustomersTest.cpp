/*
 * Checks password hashing and the customer store on in-memory databases. storedPassword reads the
 * password column straight from SQLite while holding the database lock, so a test sees what is
 * kept rather than what Customers hands back. The tests compare PBKDF2-SHA256 with known outputs,
 * check that stored passwords are salted hashes in a prefixed text form, and look customers up by
 * id, user name and email.
 */
#include <demoshop/Customers.h>
#include <demoshop/Database.h>
#include <demoshop/PasswordHash.h>

#include <QByteArray>

#include <sqlite3.h>

#include <gtest/gtest.h>

using demoshop::Customers;
using demoshop::PasswordHash;

namespace {

// Gives an empty text when no row has that id.
std::string storedPassword(demoshop::Database &database, long long id)
{
    auto guard = database.lock();
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(database.handle(), "SELECT password FROM customers WHERE id = ?", -1,
                       &statement, nullptr);
    sqlite3_bind_int64(statement, 1, id);
    std::string stored;
    if (sqlite3_step(statement) == SQLITE_ROW)
        stored = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    return stored;
}

} // namespace

TEST(PasswordHash, GivesTheKnownPbkdf2Sha256Results)
{
    const struct
    {
        int iterations;
        const char *hex;
    } cases[] = {
        {1, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {2, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {4096, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
    };
    // Known outputs for password "password" and salt "salt" at 1, 2 and 4096 iterations, compared
    // as lower-case hex of the raw bytes.
    for (const auto &c : cases) {
        EXPECT_EQ(QByteArray::fromStdString(PasswordHash::pbkdf2("password", "salt", c.iterations))
                      .toHex()
                      .toStdString(),
                  c.hex)
            << c.iterations;
    }
}

TEST(Customers, KeepPasswordsOnlyAsSaltedSlowHashes)
{
    demoshop::Database database("");
    Customers customers(database);
    const auto first = customers.create("a@shop.example", "a@shop.example", "same secret", {});
    const auto second = customers.create("b@shop.example", "b@shop.example", "same secret", {});
    ASSERT_TRUE(first.customer && second.customer);

    const std::string a = storedPassword(database, first.customer->id);
    const std::string b = storedPassword(database, second.customer->id);
    // rfind from position 0 tests a prefix: the stored text starts with pbkdf2_sha256$, then the
    // iteration count and another $.
    EXPECT_EQ(a.rfind("pbkdf2_sha256$" + std::to_string(PasswordHash::Iterations) + "$", 0), 0u);
    EXPECT_NE(a, b); // a salt of its own
    EXPECT_EQ(a.find("same secret"), std::string::npos);
    EXPECT_TRUE(PasswordHash::verify("same secret", a));
    EXPECT_FALSE(PasswordHash::verify("same secreT", a));
    EXPECT_FALSE(PasswordHash::verify("", "")); // an account without a password
}

TEST(Customers, AreFoundByIdUserNameOrEmail)
{
    demoshop::Database database("");
    Customers customers(database);
    // The email is stored in mixed case, and the lookups below ask for it in another casing.
    const auto created = customers.create("sara", "Sara@Shop.example", "secret",
                                          {"سارا", "احمدی", "09120000000", "", "", "تهران", ""});
    ASSERT_TRUE(created.customer);
    const long long id = created.customer->id;
    EXPECT_EQ(customers.byId(id)->firstName, "سارا");
    EXPECT_EQ(customers.byLogin("sara")->id, id);
    EXPECT_EQ(customers.byLogin("sara@shop.EXAMPLE")->id, id);
    EXPECT_FALSE(customers.byLogin("Sara").has_value()); // user names are exact
    EXPECT_FALSE(customers.byId(id + 1).has_value());
    // record turns a customer into an object whose id is a whole number equal to the stored id.
    EXPECT_EQ(Customers::record(*customers.byId(id)).value("id").toInteger(), id);
}
