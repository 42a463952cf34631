/*
 * Tests the catalogue loader on the shipped shop data and on small fixtures. One test loads the
 * data folder and checks, with a predicate per kind applied to each listed product's record, that
 * every kind of product the storefront shows is present. Another feeds fromJson one bad input per
 * case and expects a CatalogueError whose message holds the named problem. The rest check the
 * option and slug key encodings and that a category is found by each written form of its slug.
 */
#include <demoshop/Catalogue.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using demoshop::Catalogue;
using demoshop::CatalogueError;

namespace {

// When the file won't open, the failure is recorded and an empty array is returned, so the caller
// still runs and fails on its own checks.
QByteArray fixture(const char *name)
{
    QFile file(QStringLiteral(STOREFRONT_SOURCE_DIR "/tests/demoshop/fixtures/catalogue/") +
               QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Scans the shop_setting entries for the calltoprice_price key and returns its value, or an empty
// text when no entry has that key.
QString callForPriceSetting()
{
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/settings.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonArray settings =
        QJsonDocument::fromJson(file.readAll()).object().value("shop_setting").toArray();
    for (const QJsonValue &entry : settings) {
        if (entry["key"].toString() == "calltoprice_price")
            return entry["value"].toString();
    }
    return {};
}

} // namespace

TEST(Catalogue, ShippedDataHoldsEveryKindOfProductTheStorefrontShows)
{
    const Catalogue catalogue = Catalogue::load(DEMO_SHOP_DATA_DIR);
    // The same default UnitsTaken is given to every record call, so each kind is judged on the
    // loaded data alone.
    const Catalogue::UnitsTaken none;
    EXPECT_GE(catalogue.listed().size(), 60u);

    // Each kind, found by what its record shows.
    struct Kind
    {
        const char *name;
        std::function<bool(const QJsonObject &)> test;
    };
    const QString callForPrice = callForPriceSetting();
    // Each predicate reads the record the storefront is sent, not the Product, so a kind counts
    // only if it shows through record.
    const std::vector<Kind> kinds = {
        {"on sale", [](const QJsonObject &r) { return r["on_sale"].toBool(); }},
        {"counted and sold out",
         [](const QJsonObject &r) {
             return r["managing_stock"].toBool() && r["stock_quantity"].toInt() == 0 &&
                    !r["in_stock"].toBool();
         }},
        {"uncounted and out of stock",
         [](const QJsonObject &r) {
             return !r["managing_stock"].toBool() && !r["in_stock"].toBool();
         }},
        {"one or two left",
         [](const QJsonObject &r) {
             // A missing stock_quantity reads as 0, so it can never pass the range of 1 to 2.
             const int left = r["stock_quantity"].toInt();
             return r["managing_stock"].toBool() && left >= 1 && left <= 2;
         }},
        {"sold individually",
         [](const QJsonObject &r) { return r["sold_individually"].toBool(); }},
        {"call for price",
         [&](const QJsonObject &r) { return r["price"].toString() == callForPrice; }},
        {"variable with an any-option variation",
         [](const QJsonObject &r) {
             // Needs a variable product with at least three variations, where some variation has
             // an attribute whose option is empty.
             const QJsonArray variations = r["variations"].toArray();
             return r["type"].toString() == "variable" && variations.size() >= 3 &&
                    std::any_of(variations.begin(), variations.end(), [](const QJsonValue &v) {
                        const QJsonArray attributes = v["attributes"].toArray();
                        return std::any_of(
                            attributes.begin(), attributes.end(),
                            [](const QJsonValue &a) { return a["option"].toString().isEmpty(); });
                    });
         }},
        {"several pictures",
         [](const QJsonObject &r) { return r["images"].toArray().size() > 1; }},
        {"no picture",
         [](const QJsonObject &r) { return r["featured_src"].toString().isEmpty(); }},
        {"downloads", [](const QJsonObject &r) { return r["downloadable"].toBool(); }},
        {"a vendor", [](const QJsonObject &r) { return !r["store"].toString().isEmpty(); }},
        {"a price above 2^31",
         [](const QJsonObject &r) { return r["price"].toString().toLongLong() > (1LL << 31); }},
    };
    // Every kind that no listed product matches fails on its own, with its name in the message.
    for (const Kind &kind : kinds) {
        const auto listed = catalogue.listed();
        EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Catalogue::Product *p) {
            return kind.test(catalogue.record(*p, none));
        })) << kind.name;
    }

    // Product 990 is found by id even though it is flagged hidden.
    const Catalogue::Product *wallet = catalogue.product(990);
    ASSERT_NE(wallet, nullptr);
    EXPECT_TRUE(wallet->hidden);
}

TEST(Catalogue, RefusesDataThatDescribesNoCatalogue)
{
    // The categories and schedule fixtures are valid, so each case breaks a single input: the
    // schedule in the second case, the products in all the others.
    const QByteArray categories = fixture("categories.json");
    const QByteArray schedule = fixture("shop_time.json");
    // Wraps the entries in a products document with a currency, so a case only has to write the
    // products.
    auto products = [](const char *entries) {
        return QByteArray(R"({"currency": "T", "products": [)") + entries + "]}";
    };
    // A valid product left without its closing brace, so a case can append fields before closing
    // it.
    const char *simple = R"({"id": 1, "title": "a", "sku": "a", "categories": ["phones"],
                            "date": "2024-01-01T00:00:00", "regular_price": "10")";
    // In the unique case the same product with id 1 appears twice. In the counted stock case stock
    // is 3 while in_stock is false. In the last case a variation picks y, which the attribute's
    // options lack.
    struct Case
    {
        QByteArray products;
        QByteArray schedule;
        const char *problem;
    };
    // Each problem is a fragment of the expected message, matched with find, so the wording around
    // it can change.
    const Case cases[] = {
        {"[", schedule, "not JSON"},
        {products(""), R"({"product_categories": [{"category": "nope", "is_schedule": 1}]})",
         "unknown category nope"},
        {products((std::string(simple) + "}, " + simple + "}").c_str()), schedule, "unique"},
        {products(R"({"id": 1, "title": "a", "sku": "a", "categories": ["tv"],
                     "date": "2024-01-01T00:00:00", "regular_price": "10"})"),
         schedule, "unknown category tv"},
        {products((std::string(simple) + R"(, "sale_price": "10"})").c_str()), schedule,
         "below the regular price"},
        {products(R"({"id": 1, "title": "a", "sku": "a", "categories": [],
                     "date": "2024-01-01T00:00:00", "regular_price": 10})"),
         schedule, "\"regular_price\" must be a text"},
        {products((std::string(simple) + R"(, "related": [7]})").c_str()), schedule,
         "unknown related product 7"},
        {products((std::string(simple) + R"(, "stock": 3, "in_stock": false})").c_str()), schedule,
         "counted stock"},
        {products((std::string(simple) +
                   R"(, "attributes": [{"name": "c", "options": ["x"], "variation": true}],
                      "variations": [{"id": 2, "options": {"c": "y"}, "regular_price": "5"}]})")
                      .c_str()),
         schedule, "needs one of the options"},
    };
    // Returning at all fails the case. Only CatalogueError is caught, so any other exception ends
    // the test as an error.
    for (const Case &c : cases) {
        try {
            (void)Catalogue::fromJson(c.products, categories, c.schedule);
            ADD_FAILURE() << "accepted, expected: " << c.problem;
        } catch (const CatalogueError &error) {
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos)
                << error.what() << " -- expected: " << c.problem;
        }
    }
}

TEST(Catalogue, KeysAttributesAndOptionsAsTheShopDoes)
{
    // optionKey percent-escapes the text's bytes in lower-case hex and writes a space as %20.
    // slugKey lower-cases, joins words with a hyphen and leaves an underscore as it is.
    EXPECT_EQ(Catalogue::optionKey("مشکی"), "%d9%85%d8%b4%da%a9%db%8c");
    EXPECT_EQ(Catalogue::optionKey("USB C"), "USB%20C");
    EXPECT_EQ(Catalogue::slugKey("USB C"), "usb-c");
    EXPECT_EQ(Catalogue::slugKey("pa_color"), "pa_color");
}

TEST(Catalogue, FindsACategoryByEveryFormOfItsSlug)
{
    // Built from the three catalogue fixtures, in which category 2 and a Phones category with id 1
    // exist.
    const Catalogue catalogue = Catalogue::fromJson(
        fixture("products.json"), fixture("categories.json"), fixture("shop_time.json"));
    // The same slug written with hyphens, with spaces, and percent-escaped in upper- and
    // lower-case hex must all find category 2.
    for (const char *slug :
         {"کیف-و-کاور", "کیف و کاور", "%DA%A9%DB%8C%D9%81-%D9%88-%DA%A9%D8%A7%D9%88%D8%B1",
          "%da%a9%db%8c%d9%81-%d9%88-%da%a9%d8%a7%d9%88%d8%b1"}) {
        const Catalogue::Category *category = catalogue.categoryBySlug(QString::fromUtf8(slug));
        ASSERT_NE(category, nullptr) << slug;
        EXPECT_EQ(category->id, 2) << slug;
    }
    // Case is ignored, but a slug must match whole: a shorter name finds nothing, and neither does
    // an empty slug.
    EXPECT_EQ(catalogue.categoryBySlug("Phones")->id, 1);
    EXPECT_EQ(catalogue.categoryBySlug("phone"), nullptr);
    EXPECT_EQ(catalogue.categoryBySlug(""), nullptr);
}
