/*
 * Checks the shop's SQLite wrapper. An empty path opens an in-memory database with the shop tables
 * and schema version, a file path keeps rows across reopening, a path that can't be opened throws,
 * and unitsTaken sums the units held by order items.
 */
#include <demoshop/Database.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

using demoshop::Database;

TEST(Database, CreatesTheShopTablesInMemory)
{
    Database db("");
    for (const char *table : {"customers", "orders", "order_items", "reviews"})
        EXPECT_TRUE(db.hasTable(table)) << table;
    // Only the customer and order tables are created, with no products table.
    EXPECT_FALSE(db.hasTable("products"));
    EXPECT_EQ(db.schemaVersion(), Database::SchemaVersion);
}

TEST(Database, KeepsRecordsInAFileAcrossReopening)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("shop.db").toStdString();
    {
        Database db(path);
        db.exec("INSERT INTO customers (user_name, email) VALUES ('ali', 'ali@example.com')");
    }
    Database again(path);
    EXPECT_EQ(again.schemaVersion(), Database::SchemaVersion);
    EXPECT_THROW(again.exec("INSERT INTO customers (user_name) VALUES ('ali')"),
                 std::runtime_error)
        << "the first customer is still there, so the unique name refuses a second";
}

TEST(Database, RefusesAFileItCannotOpen)
{
    EXPECT_THROW(Database("/nonexistent-folder/shop.db"), std::runtime_error);
}

TEST(Database, CountsTheUnitsThatStandingOrdersHold)
{
    Database db("");
    db.exec("INSERT INTO orders (id, order_key, status) VALUES (1, 'a', 'processing'), "
            "(2, 'b', 'cancelled'), (3, 'c', 'pending');"
            "INSERT INTO order_items (order_id, product_id, variation_id, quantity) VALUES "
            "(1, 101, 1012, 2), (1, 104, 0, 1), (2, 104, 0, 50), (3, 104, 0, 3), "
            "(3, 101, 1012, 1)");
    // Cancelled order 2 is left out. Variation 1012 counts 2 + 1 from orders 1 and 3, and product
    // 104, which has variation 0, counts 1 + 3. Units are keyed by the variation when there is one
    // and by the product otherwise.
    EXPECT_EQ(db.unitsTaken(), (std::map<int, long long>{{1012, 3}, {104, 4}}));
}
