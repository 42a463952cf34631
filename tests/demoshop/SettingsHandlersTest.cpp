/*
 * Checks the shop's settings endpoint and the two settings documents in the data folder. Tests
 * through the fixture fetch GET_setting and check that every {{BASE}} placeholder becomes the
 * server's base address, that every media address the document names is served, and that a test
 * can swap in any text and reset it. The parameterised SettingsDocument suite reads each data file
 * directly. It checks the shapes the storefront relies on: setting keys, colour values, provinces,
 * slides, menus, wallet, inviter and main page blocks by type. A last test compares the two files,
 * so that one covers every block type and the two look different.
 */
#include "DemoShopFixture.h"

#include <core/ColorKey.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <string>

namespace {

// A parse error is recorded as a test failure, but an object is still returned; it is empty when
// the text is not a JSON object.
QJsonObject parseObject(const std::string &text)
{
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// A file that cannot be opened fails the test and yields empty text.
std::string settingsDataFile(const char *name)
{
    QFile file(QStringLiteral(DEMO_SHOP_DATA_DIR "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Every key the storefront reads from "shop_setting".
const QStringList SettingKeys = {
    "NAVIGATION_BUTTON",       "URL_SPLASH_PIC",  "DEFAULT_FONT_APP", "DEFAULT_UNIT_APP",
    "DEFAULT_PRODUCT_CELL",    "category_them",   "SHOW_BTN_CATLST",  "BUY_WITH_LOGIN",
    "minimum_purchase_amount", "LOGIN_BG_PIC",    "REGISTER_BG_PIC",  "default_product_images",
    "calltoprice_price",       "calltoprice_tell"};

// Accepts a number given either as JSON or as text, so 3 and "3" both give 3; text that is not a
// number gives 0.
int wholeNumber(const QJsonValue &value)
{
    return value.isString() ? value.toString().toInt() : value.toInt();
}

// Walks the value recursively and collects strings that start with prefix. Every string is also
// parsed as JSON, and an object found inside it is walked too.
void collectMediaAddresses(const QJsonValue &value, const QString &prefix, QSet<QString> &out)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (text.startsWith(prefix))
            out.insert(text);
        // Banner lists travel as JSON text inside the document.
        const QJsonDocument inner = QJsonDocument::fromJson(text.toUtf8());
        if (inner.isObject())
            collectMediaAddresses(inner.object(), prefix, out);
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray())
            collectMediaAddresses(element, prefix, out);
    } else if (value.isObject()) {
        for (const QJsonValue &member : value.toObject())
            collectMediaAddresses(member, prefix, out);
    }
}

} // namespace

using SettingsHandlers = DemoShopFixture;

TEST_F(SettingsHandlers, ServesTheDocumentAsJsonWithTheBaseAddressFilledIn)
{
    auto reply = client().Get("/?GET_setting");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->get_header_value("Content-Type"), "application/json; charset=utf-8");
    // No placeholder may be left in the served text.
    EXPECT_EQ(reply->body.find("{{BASE}}"), std::string::npos);

    const QJsonObject document = parseObject(reply->body);
    for (const char *member :
         {"shop_setting", "states", "slider", "main_page", "menu", "wallet", "inviter"}) {
        EXPECT_TRUE(document.contains(member)) << member;
    }
    const QJsonArray settings = document.value("shop_setting").toArray();
    QString splash;
    // shop_setting is a list of {key, value} objects, searched here for the splash picture.
    for (const QJsonValue &entry : settings) {
        if (entry["key"].toString() == "URL_SPLASH_PIC")
            splash = entry["value"].toString();
    }
    EXPECT_EQ(splash.toStdString(), shop.baseUrl() + "/media/splash.png");
}

TEST_F(SettingsHandlers, EveryPictureTheDocumentNamesIsServed)
{
    // Each data file is swapped in turn, and every media address it names is fetched.
    for (const char *file : {"settings.json", "settings-alt.json"}) {
        shop.setSettingsDocument(settingsDataFile(file));
        const QJsonObject document = parseObject(client().Get("/?GET_setting")->body);
        QSet<QString> addresses;
        collectMediaAddresses(document, QString::fromStdString(shop.baseUrl() + "/media/"),
                              addresses);
        // More than 20 distinct addresses, so a walk that finds few of them fails here.
        EXPECT_GT(addresses.size(), 20) << file;
        for (const QString &address : addresses) {
            // Cutting off the base address leaves the path to request.
            const std::string path = address.mid(int(shop.baseUrl().size())).toStdString();
            auto picture = client().Get(path.c_str());
            ASSERT_TRUE(picture) << path;
            EXPECT_EQ(picture->status, 200) << file << ": " << path;
        }
    }
}

TEST_F(SettingsHandlers, ServesAnyTextThatATestSetsUntilReset)
{
    const std::string original = client().Get("/?GET_setting")->body;

    // Any text is served as given, even text that is not JSON.
    shop.setSettingsDocument("[]");
    EXPECT_EQ(client().Get("/?GET_setting")->body, "[]");
    // The placeholder is replaced even in text that is not JSON.
    shop.setSettingsDocument("not json {{BASE}}");
    EXPECT_EQ(client().Get("/?GET_setting")->body, "not json " + shop.baseUrl());

    // The reset brings back the data file's document.
    shop.resetSettingsDocument();
    EXPECT_EQ(client().Get("/?GET_setting")->body, original);
}

// The two data documents, checked for the shapes the storefront relies on.
class SettingsDocument : public ::testing::TestWithParam<const char *>
{
protected:
    // Loaded afresh for each test from the file the suite is run with.
    QJsonObject document = parseObject(settingsDataFile(GetParam()));
};

TEST_P(SettingsDocument, HoldsEverySettingAndColourKey)
{
    QMap<QString, QJsonValue> values;
    // Builds a key-to-value map from the list of settings.
    for (const QJsonValue &entry : document.value("shop_setting").toArray()) {
        ASSERT_TRUE(entry.isObject());
        values.insert(entry["key"].toString(), entry["value"]);
    }
    for (const QString &key : SettingKeys)
        EXPECT_TRUE(values.contains(key)) << key.toStdString();
    const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    // Each colour key must hold six hex digits; a missing key reads as empty and fails the match.
    for (const ColorKey colour : AllColorKeys) {
        const QString key = colorKeyText(colour);
        EXPECT_TRUE(hex.match(values.value(key).toString()).hasMatch())
            << key.toStdString() << " = " << values.value(key).toString().toStdString();
    }
    EXPECT_EQ(values.value("DEFAULT_UNIT_APP").toString(), QStringLiteral("تومان"));
}

// Ids are compared as text, so 5 and "5" count as one. They must come to 31 distinct ids, with at
// least one given as a JSON number.
TEST_P(SettingsDocument, ListsAllThirtyOneProvincesWithTextAndNumberIds)
{
    const QJsonArray states = document.value("states").toArray();
    ASSERT_EQ(states.size(), 31);
    QSet<QString> ids;
    bool numericId = false;
    for (const QJsonValue &state : states) {
        ASSERT_TRUE(state["name"].isString());
        ASSERT_FALSE(state["name"].toString().isEmpty());
        numericId = numericId || state["id"].isDouble();
        ids.insert(state["id"].isDouble() ? QString::number(state["id"].toInt())
                                          : state["id"].toString());
    }
    EXPECT_EQ(ids.size(), 31);
    EXPECT_TRUE(numericId);
}

TEST_P(SettingsDocument, HasSlidesMenusWalletAndInviterInTheirFormats)
{
    const QJsonArray slider = document.value("slider").toArray();
    ASSERT_EQ(slider.size(), 3);
    for (const QJsonValue &slide : slider) {
        EXPECT_TRUE(slide["pic"].isString());
        // The action may be a number or text, but it must lie from 1 to 3.
        EXPECT_TRUE(wholeNumber(slide["action"]) >= 1 && wholeNumber(slide["action"]) <= 3);
        EXPECT_TRUE(slide["value"].isString());
    }

    QSet<QString> positions;
    for (const QJsonValue &menu : document.value("menu").toArray()) {
        ASSERT_TRUE(menu["position"].isString());
        positions.insert(menu["position"].toString());
        ASSERT_TRUE(menu["items"].isArray());
        for (const QJsonValue &item : menu["items"].toArray()) {
            EXPECT_TRUE(item["title"].isString());
            EXPECT_TRUE(item["pic"].isString());
            EXPECT_GT(wholeNumber(item["action"]), 0);
        }
    }
    // Menus must sit exactly at positions "1" and "2".
    EXPECT_EQ(positions, (QSet<QString>{"1", "2"}));

    const QJsonObject wallet = document.value("wallet").toObject();
    for (const char *key : {"product_id", "product_title", "min_topup_amount", "max_topup_amount"})
        EXPECT_TRUE(wallet.contains(key)) << key;
    // The smallest top-up must be below the largest.
    EXPECT_LT(wholeNumber(wallet["min_topup_amount"]), wholeNumber(wallet["max_topup_amount"]));

    const QJsonObject inviter = document.value("inviter").toObject();
    for (const char *key :
         {"display_score_in_menu", "score_user_title", "display_marketer_code", "marketer_title",
          "enable_after_register", "inviter_description", "inviter_title"}) {
        EXPECT_TRUE(inviter.contains(key)) << key;
    }
}

TEST_P(SettingsDocument, MainPageBlocksFollowTheirFormats)
{
    const QJsonArray blocks = document.value("main_page").toArray();
    ASSERT_FALSE(blocks.isEmpty());
    for (const QJsonValue &block : blocks) {
        // The block type may be given as a number or as text.
        const int type = wholeNumber(block["type"]);
        SCOPED_TRACE("type " + std::to_string(type));
        switch (type) {
        case 1:
            EXPECT_TRUE(block["pic"].isString());
            EXPECT_TRUE(block["title"].isString());
            break;
        case 2:
        case 3:
            EXPECT_TRUE(block["value"].isString());
            EXPECT_TRUE(block["title"].isString());
            break;
        case 4:
        case 6:
        case 7:
        case 8: {
            // Types 4, 6, 7 and 8 keep their banners as JSON text inside "value".
            const QJsonDocument inner =
                QJsonDocument::fromJson(block["value"].toString().toUtf8());
            // Type 8 lists "banner2" and the others "banner4". At least 4 entries are needed for
            // type 4, 2 for type 8, and 3 for types 6 and 7.
            const QJsonArray entries = inner[type == 8 ? "banner2" : "banner4"].toArray();
            EXPECT_GE(entries.size(), type == 4 ? 4 : type == 8 ? 2 : 3);
            for (const QJsonValue &entry : entries) {
                EXPECT_TRUE(entry["pic"].isString());
                EXPECT_TRUE(entry["title"].isString());
            }
            break;
        }
        case 5:
        case 9: {
            // Types 5 and 9 carry a product list inside the "value" object.
            const QJsonArray products = block["value"]["products"].toArray();
            EXPECT_FALSE(products.isEmpty());
            for (const QJsonValue &product : products) {
                EXPECT_GT(product["id"].toInt(), 0);
                EXPECT_TRUE(product["price"].isString());
                EXPECT_TRUE(product["featured_src"].isString());
            }
            if (type == 5) {
                EXPECT_LT(wholeNumber(block["action"]), wholeNumber(block["pic"]));
            }
            break;
        }
        case 10:
        case 11: // a blog category id (0: the whole blog), as a number or a numeric text
            EXPECT_TRUE(block["value"].isDouble() || block["value"].isString());
            EXPECT_TRUE(block["title"].isString());
            break;
        default:
            ADD_FAILURE() << "unexpected block type";
        }
    }
}

// Runs every SettingsDocument test once for each data file.
INSTANTIATE_TEST_SUITE_P(DataFolder, SettingsDocument,
                         ::testing::Values("settings.json", "settings-alt.json"));

TEST(SettingsDocuments, MainDocumentShowsEveryBlockTypeAndTheAltDocumentLooksDifferent)
{
    const QJsonObject main = parseObject(settingsDataFile("settings.json"));
    const QJsonObject alt = parseObject(settingsDataFile("settings-alt.json"));
    QSet<int> types;
    for (const QJsonValue &block : main.value("main_page").toArray())
        types.insert(wholeNumber(block["type"]));
    // The main file must use every block type from 1 to 11, exactly.
    EXPECT_EQ(types, (QSet<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    EXPECT_NE(main.value("main_page"), alt.value("main_page"));
    // Returns the action bar colour, or empty text when the key is missing.
    auto colour = [](const QJsonObject &document) {
        for (const QJsonValue &entry : document.value("shop_setting").toArray()) {
            if (entry["key"].toString() == colorKeyText(ColorKey::GeneralActionBarBg))
                return entry["value"].toString();
        }
        return QString();
    };
    EXPECT_NE(colour(main), colour(alt));
}
