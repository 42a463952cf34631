/*
 * Tests ObjProduct, the product record that initWithDic builds from JSON. It covers price text,
 * variation lookup and matching, stock and add-to-basket rules, pictures, related ids, the share
 * address and the Favourites list. Fixtures are read from JSON files in the source tree. SetUp
 * stores kSettings as setting_data before each test, because price text takes its unit, the
 * call-for-price marker and the default picture from there. Records of the wrong shape are
 * expected to read as empty values rather than fail.
 */
#include <core/Favourites.h>
#include <core/ObjProduct.h>
#include <core/PrefSetting.h>

#include <platform/BuildSettings.h>
#include <support/TestSupport.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// DEFAULT_UNIT_APP gives the unit appended to prices, calltoprice_price the price text that marks
// call-for-price, and default_product_images the picture used when the featured one is empty.
const char *kSettings = R"({"shop_setting": [
    {"key": "DEFAULT_UNIT_APP", "value": "تومان"},
    {"key": "calltoprice_price", "value": "1"},
    {"key": "default_product_images", "value": "http://shop.example/default.png"}
]})";

QJsonValue fixture(const QString &name)
{
    // STOREFRONT_SOURCE_DIR is joined to the literal at compile time, so fixtures are found
    // whatever the working directory is.
    QFile file(QStringLiteral(STOREFRONT_SOURCE_DIR "/tests/core/fixtures/") + name);
    // A failed open fails the test, but reading still goes on and yields a document that is
    // neither object nor array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // An object or an array is returned as a QJsonValue, so callers can index either with [].
    // Anything else, including a failed read, becomes an empty array.
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

ObjProduct listed(int index)
{
    return ObjProduct::initWithDic(fixture("products.json")["products"][index]);
}

ObjProduct variable()
{
    return ObjProduct::initWithDic(fixture("variable-product.json"));
}

ObjProduct fromJson(const char *json)
{
    return ObjProduct::initWithDic(QJsonDocument::fromJson(json).object());
}

class ObjProductTest : public ::testing::Test
{
protected:
    void SetUp() override { PrefSetting().WriteKey("setting_data", QString(kSettings)); }
};

} // namespace

TEST_F(ObjProductTest, PricesShowGroupedWithTheUnitOrNothing)
{
    struct Case
    {
        const char *what;
        ObjProduct product;
        QString price, regular, sale;
    };
    // Prices use digit grouping with the unit once at the end. A variable product shows its lowest
    // to highest variation price, and its regular and sale text come from the variation on sale.
    // 12,000,000,000 and 9,000,000,000 exceed 32 bits, so prices must be held in 64 bits. Equal
    // variation prices, one given as text and one as a number, show as a single 750. Variations
    // priced 0 or free count as unpriced, so the product's own 5000 is shown.
    const Case cases[] = {
        {"simple", listed(0), "1,500,000 تومان", "1,500,000 تومان", ""},
        {"simple on sale", listed(1), "85,000 تومان", "100,000 تومان", "85,000 تومان"},
        {"empty price", listed(2), "", "", ""},
        {"beyond 32 bits", listed(4), "12,000,000,000 تومان", "", ""},
        {"variable, min and max; second variation on sale", variable(), "90,000 - 120,000 تومان",
         "150,000 تومان", "120,000 تومان"},
        {"variable, one price", fromJson(R"({"type": "variable", "price": "1",
            "variations": [{"price": "750"}, {"price": 750}]})"),
         "750 تومان", "", ""},
        {"variable without priced variations shows its own price",
         fromJson(R"({"type": "variable", "price": "5000",
            "variations": [{"price": "0"}, {"price": "free"}]})"),
         "5,000 تومان", "", ""},
        {"variable with a price beyond 32 bits", fromJson(R"({"type": "variable",
            "variations": [{"price": "9000000000"}, {"price": "250000"}]})"),
         "250,000 - 9,000,000,000 تومان", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testsupport::plain(c.product.getPrice()), c.price);
        EXPECT_EQ(testsupport::plain(c.product.getRegularPrice()), c.regular);
        EXPECT_EQ(testsupport::plain(c.product.getSalePrice()), c.sale);
    }

    // Without settings the unit lookup gives the text NULL, which is appended like any unit.
    PrefSetting().WriteKey("setting_data", QString("N/A")); // no settings: the unit reads NULL
    EXPECT_EQ(testsupport::plain(listed(0).getPrice()), "1,500,000 NULL");
}

TEST_F(ObjProductTest, VariationPriceRangeCountsOnlyPricesOfAtLeastOne)
{
    struct Case
    {
        QJsonArray prices;
        qint64 min, max;
    };
    // Only prices of at least one count, whether given as text or as a number. When none count,
    // the minimum is -1 and the maximum 0. 9000000000 must survive as a qint64.
    const Case cases[] = {
        {{"90000", "0", "120000"}, 90000, 120000},
        {{"0", "-5", "abc"}, -1, 0},
        {{}, -1, 0},
        {{"9000000000", 1}, 1, 9000000000LL},
    };
    for (const Case &c : cases) {
        QJsonArray variations;
        for (const QJsonValue &p : c.prices)
            variations.append(QJsonObject{{"price", p}});
        const auto product =
            ObjProduct::initWithDic(QJsonObject{{"type", "variable"}, {"variations", variations}});
        EXPECT_EQ(product.getMinVaritionPrice(), c.min);
        EXPECT_EQ(product.getMaxVaritionPrice(), c.max);
    }
}

TEST_F(ObjProductTest, VariationPriceFallsBackToTheProductsOwnPrice)
{
    const ObjProduct p = variable();
    // Variation 13 has its own price. Ids 0 and 99 match no variation, so 90000 is returned
    // instead.
    EXPECT_EQ(p.getVariationPrice(13), 120000);
    EXPECT_EQ(p.getVariationPrice(0), 90000);
    EXPECT_EQ(p.getVariationPrice(99), 90000);
}

TEST_F(ObjProductTest, CallForPriceIsThePriceEqualToTheShopsMarker)
{
    // listed(3)'s price equals the marker 1 from kSettings, while listed(0)'s does not.
    EXPECT_TRUE(listed(3).Call2PriceEnabled());
    EXPECT_FALSE(listed(0).Call2PriceEnabled());
}

TEST_F(ObjProductTest, AnEmptyNullOrMissingMarkerMarksNoProductAsCallForPrice)
{
    const ObjProduct withoutPrice = fromJson(R"({"id": 1, "price": ""})");
    const ObjProduct nullPrice = fromJson(R"({"id": 2, "price": null})");
    const ObjProduct spelledNull = fromJson(R"({"id": 3, "price": "NULL"})");
    // Each marker carries no value: empty, null, an entry without value, or no entry. With any of
    // them no product counts as call-for-price, including prices that are empty, null, or the text
    // NULL that a missing setting reads as. listed(3) drops out as well.
    for (const char *marker : {R"([{"key": "calltoprice_price", "value": ""}])",
                               R"([{"key": "calltoprice_price", "value": null}])",
                               R"([{"key": "calltoprice_price"}])", "[]"}) {
        SCOPED_TRACE(marker);
        PrefSetting().WriteKey("setting_data",
                               QStringLiteral(R"({"shop_setting": %1})").arg(marker));
        for (const ObjProduct &product : {withoutPrice, nullPrice, spelledNull, listed(3)})
            EXPECT_FALSE(product.Call2PriceEnabled()) << product.id;
    }
}

TEST_F(ObjProductTest, StockTestAndAddButton)
{
    struct Case
    {
        const char *record;
        qint64 count;
        bool available, addButton;
    };
    // Managed stock with a null quantity accepts only a count of 0 and shows no button. Unmanaged
    // stock accepts any count while in stock and none when out. in_stock false wins over a
    // quantity of 10. Quantity 2 accepts 2 but not 3. 5000000000 against 4000000000 needs 64-bit
    // counts. An empty price hides the button.
    const Case cases[] = {
        {R"({"managing_stock": true, "stock_quantity": null, "in_stock": true,
             "purchaseable": true, "price": "10"})",
         1, false, false},
        {R"({"managing_stock": true, "stock_quantity": null, "in_stock": true,
             "purchaseable": true, "price": "10"})",
         0, true, false},
        {R"({"managing_stock": false, "in_stock": true, "purchaseable": true,
             "price": "10"})",
         1000, true, true},
        {R"({"managing_stock": false, "in_stock": false, "purchaseable": true,
             "price": "10"})",
         0, false, false},
        {R"({"managing_stock": true, "stock_quantity": 10, "in_stock": false,
             "purchaseable": true, "price": "10"})",
         1, false, false},
        {R"({"managing_stock": true, "stock_quantity": 2, "in_stock": true,
             "purchaseable": true, "price": "10"})",
         2, true, true},
        {R"({"managing_stock": true, "stock_quantity": 2, "in_stock": true,
             "purchaseable": true, "price": "10"})",
         3, false, true},
        {R"({"managing_stock": true, "stock_quantity": 5000000000, "in_stock": true,
             "purchaseable": true, "price": "10"})",
         4000000000LL, true, true},
        // Only the presence of "purchaseable" counts, not its value; null counts as missing.
        {R"({"in_stock": true, "price": "10"})", 1, true, false},
        {R"({"in_stock": true, "purchaseable": false, "price": "10"})", 1, true, true},
        {R"({"in_stock": true, "purchaseable": null, "price": "10"})", 1, true, false},
        {R"({"in_stock": true, "purchaseable": true, "price": ""})", 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record);
        const ObjProduct p = fromJson(c.record);
        EXPECT_EQ(p.checkMojodi(c.count), c.available) << c.count;
        EXPECT_EQ(p.showAddBasket(), c.addButton);
    }
}

TEST_F(ObjProductTest, VariationsAreBuiltInOrderAndFoundById)
{
    const ObjProduct p = variable();
    QList<int> ids;
    for (const ObjProduct &v : p.getVariations())
        ids.append(v.id);
    // Variations keep the record's order, not id order.
    EXPECT_EQ(ids, (QList<int>{11, 13, 12}));
    ASSERT_TRUE(p.getVariation(13).has_value());
    EXPECT_EQ(p.getVariation(13)->price, "120000");
    EXPECT_FALSE(p.getVariation(0).has_value());
    EXPECT_FALSE(p.getVariation(99).has_value());

    QStringList slugs;
    // Each attribute entry carries a slug; these are the slugs the selection tests use.
    for (const QJsonValue &a : p.getVariationsProperty())
        slugs.append(a["slug"].toString());
    EXPECT_EQ(slugs, (QStringList{"pa_color", "pa_size"}));
}

TEST_F(ObjProductTest, VariationMatchesEveryChosenOption)
{
    const auto selection = [](const QString &color, const QString &size) {
        return QJsonArray{QJsonObject{{"slug", "pa_color"}, {"selected", color}},
                          QJsonObject{{"slug", "pa_size"}, {"selected", size}}};
    };
    // The same percent-escaped option the fixture stores, written here in lower case, so matching
    // must not depend on the case of the escapes.
    const QString big = "%d8%a8%d8%b2%d8%b1%da%af"; // escapes in lower case, stored upper
    struct Case
    {
        int variation;
        QJsonArray selection;
        bool matches;
    };
    const Case cases[] = {
        {11, selection("red", big), true},
        {11, selection("blue", big), false},
        {13, selection("blue", "small"), true}, // slug and option differ in letter case
        {12, selection("red", "small"), true},  // an empty option accepts any choice
        {12, selection("red", big), false},
        {11, {QJsonObject{{"slug", "pa_weight"}, {"selected", "1kg"}}}, false},
        {11, {}, true},
    };
    const ObjProduct p = variable();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variation);
        EXPECT_EQ(p.getVariation(c.variation)->checkProperty(c.selection), c.matches);
    }
    // A product without variations matches no selection.
    EXPECT_FALSE(fromJson(R"({"id": 1})").checkProperty(selection("red", "small")));
}

TEST_F(ObjProductTest, VariationTextNamesEachOptionDecoded)
{
    const ObjProduct p = variable();
    // Each attribute gives name:option| with its escapes decoded, the final separator included. An
    // id with no variation gives an empty string.
    EXPECT_EQ(p.getStringProperty(11), "رنگ:red|سایز:بزرگ|");
    EXPECT_EQ(p.getStringProperty(0), "");
    EXPECT_EQ(p.getStringProperty(99), "");
    // Escapes that do not make UTF-8 text are shown as received.
    const ObjProduct odd = fromJson(R"({"variations": [{"id": 3, "attributes": [
        {"name": "وزن", "option": "%d8"}, {"name": "درصد", "option": "100%"}]}]})");
    // %d8 on its own does not make complete UTF-8 and 100% is no escape, so both are kept as
    // received.
    EXPECT_EQ(odd.getStringProperty(3), "وزن:%d8|درصد:100%|");
}

TEST_F(ObjProductTest, PicturesRelatedIdsAndShareAddress)
{
    const ObjProduct coffee = listed(0);
    EXPECT_EQ(coffee.getFeaturedPic(), "http://shop.example/a.jpg");
    EXPECT_EQ(listed(1).getFeaturedPic(), "http://shop.example/default.png"); // empty
    EXPECT_EQ(listed(2).getFeaturedPic(), "");                                // missing
    EXPECT_EQ(coffee.getPicsUrl(),
              (QStringList{"http://shop.example/a.jpg", "http://shop.example/b.jpg"}));
    // Related ids come back as compact JSON array text, and none gives [].
    EXPECT_EQ(coffee.getRelatedIDS(), "[12,40,7]");
    EXPECT_EQ(listed(1).getRelatedIDS(), "[]");

    // The build settings are saved and put back, so the bare SHOP_URL used here does not reach
    // later tests. The share address is SHOP_URL with ?p= and the product id.
    const QJsonObject saved = platform::BuildSettings::current().all();
    platform::BuildSettings::setCurrent({{"SHOP_URL", "http://shop.example"}});
    EXPECT_EQ(coffee.getURL(), "http://shop.example/?p=101");
    platform::BuildSettings::setCurrent(saved);
}

TEST_F(ObjProductTest, FavouritesKeepDuplicatesAndRemoveEveryCopy)
{
    const ObjProduct coffee = listed(0);
    const ObjProduct tea = listed(1);
    EXPECT_FALSE(Favourites::isFaved(coffee.id));
    // Favourites are stored in the faved-prd array in preferences. Adding keeps duplicates, and
    // one removal takes out every copy.
    Favourites::Fav(coffee.id);
    Favourites::Fav(tea.id);
    Favourites::Fav(coffee.id);
    EXPECT_EQ(PrefSetting().ReadArrKey("faved-prd"), (QJsonArray{101, 102, 101}));
    EXPECT_TRUE(Favourites::isFaved(coffee.id));
    Favourites::RemoveFav(coffee.id);
    EXPECT_FALSE(Favourites::isFaved(coffee.id));
    EXPECT_EQ(PrefSetting().ReadArrKey("faved-prd"), (QJsonArray{102}));
}

TEST_F(ObjProductTest, RecordsOfTheWrongShapeReadAsEmptyValues)
{
    // Element 3 of the broken fixture mixes wrong-typed fields with usable ones. The checks show
    // each bad field reading as its empty value (empty title, quantity 0, no categories, no
    // attributes), while id, on_sale and the price still come through.
    const ObjProduct p = ObjProduct::initWithDic(fixture("broken-products.json")["products"][3]);
    EXPECT_EQ(p.title, "");
    EXPECT_EQ(p.id, 77);
    EXPECT_FALSE(p.isVariable());
    EXPECT_TRUE(p.on_sale);
    EXPECT_EQ(testsupport::plain(p.getPrice()), "2,500 تومان");
    EXPECT_EQ(p.getRegularPrice(), "");
    EXPECT_TRUE(p.managing_stock);
    EXPECT_EQ(p.stock_quantity, 0);
    EXPECT_FALSE(p.in_stock);
    EXPECT_FALSE(p.showAddBasket());
    EXPECT_EQ(p.getRelatedIDS(), "[]");
    EXPECT_TRUE(p.categories.isEmpty());
    EXPECT_EQ(p.getPicsUrl(), (QStringList{"http://x/z.jpg"}));
    EXPECT_EQ(p.getFeaturedPic(), "");
    EXPECT_TRUE(p.getVariationsProperty().isEmpty());
    ASSERT_EQ(p.getVariations().size(), 1);
    // The one variation is still found by id 9 with price 12. Its attribute's name and option read
    // empty, giving :|, and it matches no selection.
    EXPECT_EQ(p.getVariationPrice(9), 12);
    EXPECT_EQ(p.getStringProperty(9), ":|");
    EXPECT_FALSE(p.getVariation(9)->checkProperty({QJsonObject{{"slug", "x"}}}));

    // Input that is not an object, null and undefined included, gives an empty product: id 0, no
    // price text, a minimum variation price of -1 and no add button.
    for (const QJsonValue &notARecord : {QJsonValue("text"), QJsonValue(QJsonArray{1}),
                                         QJsonValue(), QJsonValue(QJsonValue::Undefined)}) {
        const ObjProduct empty = ObjProduct::initWithDic(notARecord);
        EXPECT_EQ(empty.id, 0);
        EXPECT_EQ(empty.getPrice(), "");
        EXPECT_EQ(empty.getMinVaritionPrice(), -1);
        EXPECT_FALSE(empty.showAddBasket());
    }
}
