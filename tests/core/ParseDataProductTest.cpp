/*
 * Tests ParseData turning a reply text into products. toProduct gives a list that is empty
 * whenever no usable product list is found. toProductList gives an optional that has a value only
 * for an object holding a products array, even an empty one. Fixture text is read with
 * fixtureText.
 */
#include <core/ObjProduct.h>
#include <core/ParseData.h>

#include "FixtureText.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QList<int> ids(const QList<ObjProduct> &products)
{
    QList<int> list;
    for (const ObjProduct &p : products)
        list.append(p.id);
    return list;
}

} // namespace

TEST(ParseDataProduct, ToProductBuildsEveryListedProductInOrder)
{
    const QList<ObjProduct> products = ParseData().toProduct(fixtureText("products.json"));
    EXPECT_EQ(ids(products), (QList<int>{101, 102, 103, 104, 105}));
    EXPECT_EQ(products.first().title, "قهوه ترک");
    // The last product's price is kept as exact text even beyond 32 bits.
    EXPECT_EQ(products.last().price, "12000000000");
}

TEST(ParseDataProduct, ToProductSkipsElementsThatAreNotProductRecords)
{
    // Elements that are not product records are dropped; of the two kept, the second reads its id
    // as 0.
    EXPECT_EQ(ids(ParseData().toProduct(fixtureText("broken-products.json"))),
              (QList<int>{77, 0}));
}

TEST(ParseDataProduct, AReplyWithoutAProductListIsEmptyOrNoListAtAll)
{
    // Empty or non-JSON text, a top level that is not an object, a products value that is null or
    // an object, and a truncated document all give no list.
    for (const char *reply : {"", "N/A", "<html>502</html>", "[]", "{}", R"({"products": null})",
                              R"({"products": {"id": 1}})", R"([{"products": [{"id": 1}]}])",
                              R"({"products": [{"id": 1})"}) {
        EXPECT_TRUE(ParseData().toProduct(QString::fromUtf8(reply)).isEmpty()) << reply;
        EXPECT_FALSE(ParseData().toProductList(QString::fromUtf8(reply)).has_value()) << reply;
    }
    // Input that is not text comes in as nullopt and gives no list.
    EXPECT_FALSE(ParseData().toProductList(std::nullopt).has_value()); // bytes that are not text
    // An empty products array still counts as a list, unlike every reply above.
    const auto empty = ParseData().toProductList(QStringLiteral(R"({"products": []})"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
}
