/*
 * Tests the catalogue endpoints in two setups. The first is a small fixture catalogue with its own
 * temporary database, where every sort, page and stock figure is known in advance. The second is
 * the shop's full catalogue through DemoShopFixture, checked against the app's own product model
 * (ObjProduct), its address escaping (LInkMaker) and its shop-hours setting. fetch sends a target
 * byte for byte through a client of its own and checks the JSON content type, and idsOf reduces a
 * reply to its product ids in order. A last test starts a shop with an empty catalogue folder and
 * expects server errors.
 */
#include "DemoShopFixture.h"

#include <core/LInkMaker.h>
#include <core/ObjProduct.h>
#include <core/PrefSetting.h>
#include <core/SettingShopTime.h>
#include <demoshop/Database.h>

#include <platform/Http.h>

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// STOREFRONT_SOURCE_DIR is a string literal, joined to the path by literal concatenation.
const std::string FixtureDir = STOREFRONT_SOURCE_DIR "/tests/demoshop/fixtures/catalogue";

QJsonObject fetch(int port, const std::string &target, int status = 200)
{
    httplib::Client client("127.0.0.1", port);
    // set_url_encode(false) sends the target byte for byte, so each test decides its own escaping.
    client.set_url_encode(false);
    client.set_read_timeout(10, 0);
    auto reply = client.Get(target.c_str());
    EXPECT_TRUE(reply) << target;
    if (!reply)
        return {};
    // Error replies are checked too: they carry the same JSON content type, and the expected
    // status is passed in.
    EXPECT_EQ(reply->status, status) << target;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
}

std::vector<int> idsOf(const QJsonObject &reply)
{
    std::vector<int> ids;
    // A reply without a "products" key gives an empty array, and so an empty list of ids.
    for (const QJsonValue &product : reply.value("products").toArray())
        ids.push_back(product["id"].toInt());
    return ids;
}

// A request target escaped the way the storefront escapes its addresses.
std::string asTheAppSends(const QString &pathAndQuery)
{
    // This uses the default LInkMaker::escape mode, the one the storefront applies to whole
    // addresses.
    return LInkMaker::escape(pathAndQuery).toStdString();
}

QString dataFile(const char *name)
{
    // If the file fails to open, the failure is recorded and the function returns empty text.
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// The thirty keys of a product record, of a variation's too.
const QStringList RecordKeyList =
    QStringLiteral(
        "title id type status downloadable permalink sku on_sale price regular_price sale_price "
        "price_html managing_stock stock_quantity in_stock purchaseable dimensions description "
        "short_description reviews_allowed related_ids categories images downloads featured_src "
        "attributes variations parent sold_individually store")
        .split(u' ');
// A set lets key lists be compared without regard to order.
const QSet<QString> RecordKeys(RecordKeyList.begin(), RecordKeyList.end());

} // namespace

// ---- A small catalogue whose every order is known (tests/demoshop/fixtures/catalogue) ----

class FixtureCatalogue : public ::testing::Test
{
protected:
    // If the shop fails to start, it returns a port of 0 or less, and the assertion stops the
    // test.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        port = shop.start();
        ASSERT_GT(port, 0);
    }

    QJsonObject get(const std::string &target, int status = 200)
    {
        return fetch(port, target, status);
    }

    // An order of the shop's own, written where the order handlers keep them.
    void addOrder(const std::string &status, int productId, int variationId, int quantity)
    {
        // This opens the same database file the shop was started with, so the handlers see the
        // rows on the next request. Both statements run in one exec, and last_insert_rowid ties
        // the item to the order just inserted. Every added order gets the key 'wc_order_test', and
        // the status is spliced in as given.
        demoshop::Database db(dbPath);
        db.exec("INSERT INTO orders (order_key, status) VALUES ('wc_order_test', '" + status +
                "'); INSERT INTO order_items (order_id, product_id, variation_id, quantity) "
                "VALUES (last_insert_rowid(), " +
                std::to_string(productId) + ", " + std::to_string(variationId) + ", " +
                std::to_string(quantity) + ")");
    }

    // Declaration order matters here: dir is built before dbPath reads its path, and dbPath is
    // built before shop receives it.
    QTemporaryDir dir;
    std::string dbPath = dir.filePath("shop.db").toStdString();
    demoshop::Server shop{demoshop::Options{FixtureDir, DEMO_SHOP_MEDIA_DIR, dbPath, ""}};
    // port stays -1 until SetUp has started the shop.
    int port = -1;
};

TEST_F(FixtureCatalogue, EachSortOrderListsTheProductsInItsOwnOrder)
{
    // Views 50, 10, 30, 30, 70; sold 5, 40, 40, 1, 0; prices 300, 200 (on sale), 100,
    // 50 to 900 (variations), 3,500,000,000; published 01-01, 03-01, 02-01, 04-01, 2023-12-01.
    const std::pair<const char *, std::vector<int>> cases[] = {
        {"&orderby=popularity&order=DESC", {15, 11, 13, 14, 12}},
        {"&orderby=selling&order=DESC", {12, 13, 11, 14, 15}},
        {"&orderby=price&order=DESC", {15, 14, 11, 12, 13}},
        {"&orderby=price&order=ASC", {14, 13, 12, 11, 15}},
        {"&orderby=date&order=DESC", {14, 12, 13, 11, 15}},
        {"&orderby=date&order=asc", {15, 11, 13, 12, 14}},
        {"&", {14, 12, 13, 11, 15}},
        {"", {14, 12, 13, 11, 15}},
        {"&orderby=rating&order=ASC", {14, 12, 13, 11, 15}},
    };
    // The comment above lists products 11 to 15 in order. Popularity 70, 50, 30, 30, 10 gives 15,
    // 11, 13, 14, 12, and ties put the lower id first (13 before 14 on views, 12 before 13 on
    // sales). Price uses variable product 14's range: its lowest price, 50, when ascending and its
    // highest, 900, when descending. No orderby, a lone "&", and the unsupported "rating" all fall
    // back to newest first, and the order direction is read without regard to case ("asc").
    for (const auto &[sort, expected] : cases) {
        EXPECT_EQ(idsOf(get(std::string("/?velmora_product_all&count=28&page=1") + sort)),
                  expected)
            << sort;
    }
}

TEST_F(FixtureCatalogue, PagesCountFromOneAndAPagePastTheEndIsEmpty)
{
    const std::tuple<const char *, const char *, std::vector<int>> cases[] = {
        {"2", "1", {14, 12}},
        {"2", "2", {13, 11}},
        {"2", "3", {15}},
        {"2", "4", {}},
        {"1", "2abc", {12}},
        {"0", "0", {14, 12, 13, 11, 15}},
        {"abc", "-3", {14, 12, 13, 11, 15}},
    };
    // With a count of 2, pages 1 to 3 hold 2, 2 and 1 products, and page 4 is empty. The page
    // "2abc" is read as 2, so with a count of 1 it gives the second product, 12. A count of 0 or
    // an unreadable count lists the whole catalogue, here with page 0 or -3.
    for (const auto &[count, page, expected] : cases) {
        const std::string target =
            std::string("/?velmora_product_all&count=") + count + "&page=" + page;
        EXPECT_EQ(idsOf(get(target)), expected) << target;
    }
}

TEST_F(FixtureCatalogue, CategoryListHoldsTheProductsOfItsSubCategoriesToo)
{
    const std::pair<QString, std::vector<int>> cases[] = {
        {"phones", {12, 13, 11}},
        {"کیف-و-کاور", {13}},
        {"watches", {14, 15}},
        {"no-such-category", {}},
        {"", {}},
    };
    // phones includes its sub-category, which holds product 13. An unknown or empty slug finds
    // nothing. Slugs are escaped the way the app sends them.
    for (const auto &[slug, expected] : cases) {
        const std::string target =
            asTheAppSends("/?velmora_product_cat&count=28&page=1&cat=" + slug);
        EXPECT_EQ(idsOf(get(target)), expected) << target;
    }
    // phones sorted by price ascending is 13, 12, 11, so with one product per page, page 2 is 12.
    EXPECT_EQ(idsOf(get("/?velmora_product_cat&count=1&page=2&cat=phones&orderby=price&"
                        "order=ASC")),
              std::vector<int>{12});
}

TEST_F(FixtureCatalogue, OrdersThatStandTakeStockAndCountAsSales)
{
    addOrder("processing", 13, 0, 2);  // the last two units of product 13
    addOrder("pending", 14, 141, 5);   // a variation of product 14
    addOrder("cancelled", 15, 0, 100); // gives its units back

    // The processing order took the product's last two units, leaving 0 and marking it out of
    // stock.
    const QJsonObject cover = get("/?velmora_related&ids=[13]").value("products")[0].toObject();
    EXPECT_EQ(cover["stock_quantity"].toInt(), 0);
    EXPECT_FALSE(cover["in_stock"].toBool());

    // With ids [14,15], the first record is 14. Its first variation loses the 5 units of the
    // pending order and is left with 4; the second variation has no stock count, so its value is
    // null.
    const QJsonObject watch = get("/?velmora_related&ids=[14,15]").value("products")[0].toObject();
    const QJsonArray variations = watch["variations"].toArray();
    EXPECT_EQ(variations[0]["stock_quantity"].toInt(), 4);
    EXPECT_TRUE(variations[1]["stock_quantity"].isNull()) << "stock not counted";
    // The cancelled order gives its 100 units back, so product 15 still shows its single unit.
    EXPECT_EQ(get("/?velmora_related&ids=[15]").value("products")[0]["stock_quantity"].toInt(), 1);

    // Sold before: 5, 40, 40 + 2, 1 + 5, 0.
    EXPECT_EQ(idsOf(get("/?velmora_product_all&count=28&page=1&orderby=selling&order=DESC")),
              (std::vector<int>{13, 12, 14, 11, 15}));
}

// ---- The shop's own catalogue ----

using ProductHandlers = DemoShopFixture;

TEST_F(ProductHandlers, AllProductsPageThroughTheWholeShopTwentyEightAtATime)
{
    std::vector<int> seen;
    // Paging stops at the first short page, after at most nine pages of 28. If the catalogue is an
    // exact multiple of 28, an empty page ends the loop.
    for (int page = 1; page < 10; ++page) {
        const std::vector<int> ids =
            idsOf(fetch(port, "/?velmora_product_all&count=28&page=" + std::to_string(page) +
                                  "&orderby=popularity&order=DESC"));
        seen.insert(seen.end(), ids.begin(), ids.end());
        if (ids.size() < 28)
            break;
    }
    EXPECT_GE(seen.size(), 60u);
    // The set is as large as the list only when no id appears twice.
    EXPECT_EQ(QSet<int>(seen.begin(), seen.end()).size(), qsizetype(seen.size()))
        << "no product twice";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 990), 0) << "the wallet top-up is not listed";
}

TEST_F(ProductHandlers, CategorySlugArrivesAsTheAppEscapesIt)
{
    // The category is read once sorted by price ascending and once with no sort.
    for (const QString &sort : {QStringLiteral("&orderby=price&order=ASC"), QString()}) {
        const std::string target =
            asTheAppSends("/?velmora_product_cat&count=28&page=1&cat=کیف-و-کاور" + sort);
        // This confirms the slug leaves the app percent-encoded, so the shop must decode it before
        // matching.
        ASSERT_NE(target.find("cat=%DA%A9%DB%8C%D9%81-%D9%88-"), std::string::npos) << target;

        const QJsonArray products = fetch(port, target).value("products").toArray();
        ASSERT_GE(products.size(), 3) << target;
        // Prices are compared as numbers read from the string fields, starting from 0.
        qint64 previous = 0;
        for (const QJsonValue &product : products) {
            // Each product's categories are listed by name, with blanks, not by their dashed
            // slugs.
            EXPECT_TRUE(product["categories"].toArray().contains(QStringLiteral("کیف و کاور")));
            if (!sort.isEmpty()) {
                EXPECT_GE(product["price"].toString().toLongLong(), previous);
                previous = product["price"].toString().toLongLong();
            }
        }
    }
}

TEST_F(ProductHandlers, EveryRecordCarriesTheThirtyKeysOfAProduct)
{
    // A count of 100 returns the whole catalogue in one page. Product 990 is added by id because
    // the listing leaves it out.
    QJsonArray records =
        fetch(port, "/?velmora_product_all&count=100&page=1")["products"].toArray();
    records.append(fetch(port, "/?velmora_related&ids=[990]")["products"][0]);
    ASSERT_GE(records.size(), 61);
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        SCOPED_TRACE(record["id"].toInt());
        const QStringList keys = record.keys();
        EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), RecordKeys);
        EXPECT_TRUE(record["price"].isString() && record["regular_price"].isString() &&
                    record["sale_price"].isString());
        // featured_src is empty exactly when a product has no images.
        EXPECT_EQ(record["featured_src"].toString().isEmpty(),
                  record["images"].toArray().isEmpty());
        for (const QJsonValue &variation : record["variations"].toArray()) {
            const QStringList variationKeys = variation.toObject().keys();
            EXPECT_EQ(QSet<QString>(variationKeys.begin(), variationKeys.end()), RecordKeys);
        }
    }
}

TEST_F(ProductHandlers, VariableProductVariationsMatchTheChoicesOfTheApp)
{
    const QJsonObject record =
        fetch(port, "/?velmora_related&ids=[101]")["products"][0].toObject();
    // initWithDic parses the record the way the app builds its product model.
    const ObjProduct product = ObjProduct::initWithDic(record);
    ASSERT_TRUE(product.isVariable());

    // The chooser's selection: attribute slugs escaped with blanks as dashes, the option slugs
    // of the options named.
    auto firstMatch = [&product](const QStringList &optionNames) {
        QJsonArray selection;
        const QJsonArray attributes = product.getVariationsProperty();
        // optionNames needs one name for each attribute index, or at() fails. An attribute whose
        // option is not named gets an empty selected value.
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            QString selected;
            for (const QJsonValue &option : attributes[i]["options"].toArray()) {
                if (option["name"].toString() == optionNames.at(i))
                    selected = option["slug"].toString();
            }
            selection.append(QJsonObject{
                {"slug", LInkMaker::escape(attributes[i]["slug"].toString().replace(' ', '-'))},
                {"selected", selected}});
        }
        // This returns the id of the first variation that checkProperty accepts for the whole
        // selection, or 0 if none does.
        for (const ObjProduct &variation : product.getVariations()) {
            if (variation.checkProperty(selection))
                return variation.id;
        }
        return 0;
    };
    EXPECT_EQ(firstMatch({"مشکی", "۲۵۶ گیگابایت"}), 1012);
    EXPECT_EQ(firstMatch({"سفید", "۱۲۸ گیگابایت"}), 1013);
    EXPECT_EQ(firstMatch({"آبی", "۵۱۲ گیگابایت"}), 1016) << "the any-colour variation";
    // Blue with 256 matches no variation, so the result is 0.
    EXPECT_EQ(firstMatch({"آبی", "۲۵۶ گیگابایت"}), 0);
    // The string joins name:value pairs with "|" and ends with a trailing "|".
    EXPECT_EQ(product.getStringProperty(1011), "رنگ:مشکی|حافظه داخلی:۱۲۸ گیگابایت|");

    // Prices and stock per variation; the product shows its cheapest offer.
    const auto white = product.getVariation(1013);
    // The result is checked before it is used, so a missing variation stops the test here.
    ASSERT_TRUE(white);
    EXPECT_TRUE(white->on_sale);
    EXPECT_EQ(white->price, "23200000");
    EXPECT_EQ(white->regular_price, "24500000");
    EXPECT_FALSE(product.getVariation(1014)->checkMojodi(1)) << "sold out";
    // The product's own price is its cheapest offer, the 23,200,000 sale price of variation 1013.
    EXPECT_EQ(product.price, "23200000");
    EXPECT_EQ(product.getMinVaritionPrice(), 23200000);
    EXPECT_EQ(product.getMaxVaritionPrice(), 32500000);
    EXPECT_TRUE(product.on_sale);
}

TEST_F(ProductHandlers, ProductsByIdAnswerOnePerIdInTheOrderAsked)
{
    // Ids come back in the order asked, and duplicates are kept. The unknown 999999 is dropped,
    // while 990, which listings and searches leave out, is still answered by id.
    EXPECT_EQ(idsOf(fetch(port, "/?velmora_related&ids=%5B122,101,122,999999,990%5D")),
              (std::vector<int>{122, 101, 122, 990}));
    // The brackets are optional, and a bare comma-separated list works too.
    EXPECT_EQ(idsOf(fetch(port, "/?velmora_related&ids=104,112")), (std::vector<int>{104, 112}));
    EXPECT_EQ(idsOf(fetch(port, "/?velmora_related&ids=%5B%5D")), std::vector<int>{});
    // Both an empty list and a missing ids parameter answer no products.
    EXPECT_EQ(idsOf(fetch(port, "/?velmora_related")), std::vector<int>{});
}

TEST_F(ProductHandlers, SearchFindsTheProductsHoldingEveryWord)
{
    // The words are escaped as a query value. A set ignores the order of the results.
    auto search = [this](const QString &words) {
        const std::vector<int> ids = idsOf(fetch(
            port, "/?velmora_product_search&search_word=" +
                      LInkMaker::escape(words, LInkMaker::Escaping::QueryValue).toStdString()));
        return std::set<int>(ids.begin(), ids.end());
    };
    EXPECT_EQ(search("کارت هدیه"), (std::set<int>{158, 159, 160}));
    EXPECT_EQ(search("كارت هديه"), (std::set<int>{158, 159, 160})) << "Arabic yeh and kaf";
    // Every word must be present, so 158 drops out for lacking one of them.
    EXPECT_EQ(search("هدیه میلیون"), (std::set<int>{159, 160}));
    EXPECT_EQ(search("sn-101"), (std::set<int>{101}));
    // Search words made only of blanks find nothing.
    EXPECT_EQ(search("   "), std::set<int>{});
    EXPECT_EQ(search("کیف پول"), std::set<int>{}) << "the wallet top-up is never found";
}

TEST_F(ProductHandlers, CategoriesListTheTreeWithPictures)
{
    const QJsonArray categories = fetch(port, "/?woocats")["product_categories"].toArray();
    ASSERT_GE(categories.size(), 6);
    QSet<int> childrenOf14;
    for (const QJsonValue &category : categories) {
        EXPECT_FALSE(category["slug"].toString().isEmpty());
        // The children of category 14 are collected here, so the tree's parent links can be
        // checked below.
        if (category["parent"].toInt() == 14)
            childrenOf14.insert(category["id"].toInt());
        // Removing the shop address from the image URL leaves a path, which the shop must serve
        // with 200.
        const std::string picture =
            category["image"].toString().mid(qsizetype(shop.baseUrl().size())).toStdString();
        auto reply = client().Get(picture.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << picture;
    }
    EXPECT_GE(childrenOf14.size(), 2);
    EXPECT_TRUE(childrenOf14.contains(15));
}

TEST_F(ProductHandlers, TimeCategoryClosesTheListedCategoriesForTheApp)
{
    auto reply = client().Get("/dravik/time_category");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    const QJsonArray entries = QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))
                                   .object()["product_categories"]
                                   .toArray();
    ASSERT_FALSE(entries.isEmpty());
    QSet<QString> names;
    for (const QJsonValue &category : fetch(port, "/?woocats")["product_categories"].toArray())
        names.insert(category["name"].toString());
    // Every time-category entry names a category that woocats also lists.
    for (const QJsonValue &entry : entries)
        EXPECT_TRUE(names.contains(entry["name"].toString()))
            << entry["name"].toString().toStdString();

    // The app keeps the reply as it came and asks it about products of the catalogue.
    PrefSetting().WriteKey(SettingShopTime::PreferenceKey, QString::fromStdString(reply->body));
    // velmora_related answers in the order asked, so products[0] is 158, products[1] is 101 and
    // products[2] is 107.
    const QJsonArray products =
        fetch(port, "/?velmora_related&ids=[158,101,107]")["products"].toArray();
    ASSERT_EQ(products.size(), 3);
    EXPECT_FALSE(SettingShopTime().isValidTime(ObjProduct::initWithDic(products[0])))
        << "gift cards are sold in office hours only";
    EXPECT_TRUE(SettingShopTime().isValidTime(ObjProduct::initWithDic(products[1])));
    EXPECT_TRUE(SettingShopTime().isValidTime(ObjProduct::initWithDic(products[2])))
        << "listed with \"1\" as a text";
}

TEST_F(ProductHandlers, SettingsDocumentsPointAtRealProductsAndCategories)
{
    QSet<QString> slugs;
    QSet<int> parents;
    for (const QJsonValue &category : fetch(port, "/?woocats")["product_categories"].toArray()) {
        slugs.insert(category["slug"].toString());
        parents.insert(category["parent"].toInt());
    }
    // An id may be a number or a string. The product exists only if velmora_related answers
    // exactly that one id, since unknown ids are dropped.
    auto productExists = [this](const QJsonValue &id) {
        const int number = id.isString() ? id.toString().toInt() : id.toInt();
        return idsOf(fetch(port, "/?velmora_related&ids=" + std::to_string(number))) ==
               std::vector<int>{number};
    };
    // Action codes shared by slides, banners and menus: 1 a product, 2 a category, 7 the
    // sub-categories of a category.
    auto checkTarget = [&](const QJsonValue &code, const QJsonValue &value) {
        // Action codes arrive as numbers or as strings.
        const int action = code.isString() ? code.toString().toInt() : code.toInt();
        const std::string shown = value.toVariant().toString().toStdString();
        if (action == 1) {
            EXPECT_TRUE(productExists(value)) << "product " << shown;
        } else if (action == 2) {
            EXPECT_TRUE(slugs.contains(value.toString())) << "category " << shown;
        } else if (action == 7) {
            EXPECT_TRUE(parents.contains(value.toString().toInt())) << "parent " << shown;
        }
    };

    // Each settings file is installed in turn and then read back through GET_setting.
    for (const char *file : {"settings.json", "settings-alt.json"}) {
        SCOPED_TRACE(file);
        shop.setSettingsDocument(dataFile(file).toStdString());
        const QJsonObject document = fetch(port, "/?GET_setting");
        for (const QJsonValue &slide : document["slider"].toArray())
            checkTarget(slide["action"], slide["value"]);
        for (const QJsonValue &menu : document["menu"].toArray()) {
            for (const QJsonValue &item : menu["items"].toArray())
                checkTarget(item["action"], item["value"]);
        }
        EXPECT_TRUE(productExists(document["wallet"]["product_id"]));

        for (const QJsonValue &block : document["main_page"].toArray()) {
            // Each main-page block type is checked in its own way. Type 1 carries an action, types
            // 2 and 3 carry a category slug, and types 4, 6, 7 and 8 carry banner JSON inside a
            // string. Types 5 and 9 embed whole product records.
            const int type = block["type"].isString() ? block["type"].toString().toInt()
                                                      : block["type"].toInt();
            if (type == 1)
                checkTarget(block["action"], block["value"]);
            if (type == 2 || type == 3) {
                EXPECT_TRUE(slugs.contains(block["value"].toString()));
            }
            if (type == 4 || type == 6 || type == 7 || type == 8) {
                // Type 8 keeps its entries under banner2, and the others under banner4. Each
                // entry's type field is an action code.
                const QJsonObject banners =
                    QJsonDocument::fromJson(block["value"].toString().toUtf8()).object();
                for (const QJsonValue &entry :
                     banners[type == 8 ? "banner2" : "banner4"].toArray())
                    checkTarget(entry["type"], entry["value"]);
            }
            if (type == 5 || type == 9) {
                // The embedded records are the catalogue's own.
                for (const QJsonValue &embedded : block["value"]["products"].toArray()) {
                    const QJsonValue served =
                        fetch(port, "/?velmora_related&ids=" +
                                        std::to_string(embedded["id"].toInt()))["products"][0];
                    // An embedded record must equal the record the catalogue serves for that id,
                    // field for field.
                    EXPECT_EQ(embedded, served) << "product " << embedded["id"].toInt();
                }
            }
        }
    }
}

// ---- What the product pages and the variation chooser need ----

TEST_F(ProductHandlers, ProductsByIdAnswerTheAddressTheAppBuildsWithoutASlash)
{
    // The app puts "?velmora_related" right after the shop address and escapes the brackets.
    const QString address = LInkMaker::escape(QString::fromStdString(shop.baseUrl()) +
                                              "?velmora_related&ids=[161,101,161]");
    std::vector<int> ids;
    bool done = false;
    // platform::Http::get answers through a callback. waitUntil polls until the callback has set
    // done, or until it gives up, which fails the test.
    platform::Http::get(address, [&](const platform::HttpResponse &reply) {
        ids = idsOf(QJsonDocument::fromJson(reply.body).object());
        done = true;
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return done; }));
    EXPECT_EQ(ids, (std::vector<int>{161, 101, 161}));
    // The shop logged exactly one request, with the brackets escaped as %5B and %5D and the commas
    // left as they are.
    ASSERT_EQ(shop.requestsTo("velmora_related").size(), 1u);
    EXPECT_EQ(shop.requestsTo("velmora_related").front().target,
              "/?velmora_related&ids=%5B161,101,161%5D");
}

TEST_F(ProductHandlers, APersianAttributeSlugArrivesEscapedAndItsVariationsUseTheSameKey)
{
    const ObjProduct holder =
        ObjProduct::initWithDic(fetch(port, "/?velmora_related&ids=[161]")["products"][0]);
    ASSERT_TRUE(holder.isVariable());
    const QJsonArray attributes = holder.getVariationsProperty();
    ASSERT_EQ(attributes.size(), 2);
    // The first attribute's slug arrives already percent-encoded in lower case. The second is a
    // plain slug that still contains its blank.
    EXPECT_EQ(attributes[0]["slug"].toString(), "pa_%d8%b1%d9%86%da%af-%d8%a8%d8%af%d9%86%d9%87");
    EXPECT_EQ(attributes[1]["slug"].toString(), "نوع نصب") << "a slug with a blank";
    EXPECT_EQ(attributes[0]["options"][0]["slug"].toString(), "%d9%85%d8%b4%da%a9%db%8c");

    const QList<ObjProduct> variations = holder.getVariations();
    ASSERT_EQ(variations.size(), 3);
    for (const ObjProduct &variation : variations) {
        // The variations key their first attribute by the same slug, re-escaped without escaping
        // its existing escapes and lower-cased. They key the second by its slug with the blank
        // turned into a dash, escaped and lower-cased, which is the form the chooser builds.
        EXPECT_EQ(variation.attributes[0]["slug"].toString(),
                  LInkMaker::escapeKeepingEscapes(attributes[0]["slug"].toString()).toLower());
        EXPECT_EQ(variation.attributes[1]["slug"].toString(),
                  LInkMaker::escape(QStringLiteral("نوع-نصب")).toLower());
    }
    EXPECT_EQ(variations[0].attributes[0]["option"].toString(), "") << "any colour";
    EXPECT_EQ(variations[0].attributes[1]["option"].toString(),
              variations[1].attributes[1]["option"].toString())
        << "the first two variations both match a black holder for the air vent";
}

TEST_F(ProductHandlers, ProductsComeWithNoneOneOrFivePicturesThatTheShopServes)
{
    const QJsonArray records =
        fetch(port, "/?velmora_related&ids=[149,163,161]")["products"].toArray();
    ASSERT_EQ(records.size(), 3);
    // Product 149 has no pictures, and its featured_src is empty rather than missing.
    EXPECT_TRUE(records[0]["images"].toArray().isEmpty());
    EXPECT_EQ(records[0]["featured_src"].toString(), "");
    EXPECT_EQ(records[1]["images"].toArray().size(), 1);
    ASSERT_EQ(records[2]["images"].toArray().size(), 5);
    for (const QJsonValue &image : records[2]["images"].toArray()) {
        // Removing the shop address leaves the picture's path, which the shop must serve with 200.
        const std::string path =
            image["src"].toString().mid(qsizetype(shop.baseUrl().size())).toStdString();
        auto reply = client().Get(path.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << path;
    }
}

TEST_F(ProductHandlers, DescriptionsCarryLinksAndPicturesOfTheShop)
{
    const QJsonArray records =
        fetch(port, "/?velmora_related&ids=[161,162,163]")["products"].toArray();
    ASSERT_EQ(records.size(), 3);
    const QString description = records[0]["description"].toString();
    EXPECT_TRUE(description.contains("<a href=\"https://example.com/guide\">"));
    // Pictures in a description point at the shop's own media address.
    const QString picture = QString::fromStdString(shop.baseUrl()) + "/media/product-161-2.png";
    EXPECT_TRUE(description.contains("<img src=\"" + picture + "\"")) << description.toStdString();

    // A downloadable product with only a short description, and one with none at all.
    EXPECT_TRUE(records[1]["downloadable"].toBool());
    EXPECT_EQ(records[1]["description"].toString(), "");
    EXPECT_FALSE(records[1]["short_description"].toString().isEmpty());
    EXPECT_EQ(records[2]["description"].toString(), "");
    EXPECT_EQ(records[2]["short_description"].toString(), "");
}

TEST_F(ProductHandlers, AccessoriesHoldExactlyTwentyEightProducts)
{
    // The 28 products exactly fill page 1, and page 2 is empty.
    EXPECT_EQ(idsOf(fetch(port, "/?velmora_product_cat&count=28&page=1&cat=accessories")).size(),
              28u);
    EXPECT_TRUE(
        idsOf(fetch(port, "/?velmora_product_cat&count=28&page=2&cat=accessories")).empty());
}

TEST_F(ProductHandlers, AFilterPostOnTheCategoryAddressAnswersTheCategoryList)
{
    const std::string target = "/?velmora_product_cat&count=28&page=1&cat=mobile";
    const std::vector<int> listed = idsOf(fetch(port, target));
    // A filter body posted to the category address is answered with the same list a plain GET
    // returns.
    auto reply = client().Post(target.c_str(), "{\"filters\":[{\"id\":3,\"value\":\"x\"}]}",
                               "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(idsOf(QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object()),
              listed);
    EXPECT_FALSE(listed.empty());
}

TEST(ProductHandlersWithoutCatalogue, AnswerServerErrorsThatNameTheMissingFile)
{
    QTemporaryDir empty;
    // The catalogue folder is an empty temporary directory, and no media or database paths are
    // given.
    demoshop::Server shop(demoshop::Options{empty.path().toStdString(), "", "", ""});
    const int port = shop.start();
    ASSERT_GT(port, 0);
    for (const char *target :
         {"/?velmora_product_all&count=28&page=1", "/?velmora_product_cat&cat=mobile",
          "/?velmora_product_search&search_word=abc", "/?velmora_related&ids=[1]", "/?woocats",
          "/dravik/time_category"}) {
        // Every catalogue endpoint answers 500 with an error that names products.json.
        const QJsonObject reply = fetch(port, target, 500);
        EXPECT_TRUE(reply["error"].toString().contains("products.json")) << target;
    }
}
