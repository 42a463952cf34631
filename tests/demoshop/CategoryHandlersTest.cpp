/*
 * Exercises the shop's category endpoints through a fixture subclass whose helpers wrap the
 * requests. get fetches an address, checks the status and parses the body. categories indexes the
 * category list by numeric id, whether ids are written as numbers or texts. features asks the
 * feature endpoint about one slug. featureLabelled and chosen build a filter from offered
 * features, and filtered posts it to the category product list, turning a refused request into a
 * set holding the negated status.
 */
#include "DemoShopFixture.h"

#include <core/LInkMaker.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>

#include <set>
#include <string>

namespace {

class CategoryHandlers : public DemoShopFixture
{
protected:
    // The expected status is a parameter so refusals can be checked too. The body is parsed either
    // way and gives an empty object when it is not JSON.
    QJsonObject get(const std::string &target, int status = 200)
    {
        auto reply = client().Get(target.c_str());
        EXPECT_TRUE(reply) << target;
        if (!reply)
            return {};
        EXPECT_EQ(reply->status, status) << target;
        return QJsonDocument::fromJson(QByteArray::fromStdString(reply->body)).object();
    }

    // The category list by id, whatever kind of value the id is written as.
    QMap<qint64, QJsonObject> categories()
    {
        QMap<qint64, QJsonObject> out;
        // toVariant then toLongLong reads a JSON number and a numeric text alike. An id that is
        // neither lands under 0, and a repeated id keeps the last record.
        for (const QJsonValue &record : get("/?woocats")["product_categories"].toArray())
            out.insert(record["id"].toVariant().toLongLong(), record.toObject());
        return out;
    }

    // The features the app would show for a slug.
    QJsonArray features(const QString &slug, int status = 200)
    {
        // The slug goes in as compact JSON, escaped as a query value by the app's own link maker,
        // so the request matches what the app sends.
        const QString argument = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"slug", slug}}).toJson(QJsonDocument::Compact));
        return get("/dravik/category_feature/?in=" +
                       LInkMaker::escape(argument, LInkMaker::Escaping::QueryValue).toStdString(),
                   status)["result"]
            .toArray();
    }

    // Records a failure and returns an empty object when no feature carries that label.
    static QJsonObject featureLabelled(const QJsonArray &features, const QString &label)
    {
        for (const QJsonValue &feature : features) {
            if (feature["label"].toString() == label)
                return feature.toObject();
        }
        ADD_FAILURE() << "no feature " << label.toStdString();
        return {};
    }

    // A copy of the feature with only the options of those labels.
    static QJsonObject chosen(QJsonObject feature, const QStringList &labels)
    {
        // Every other key of the feature is kept, so only the options differ from what the server
        // offered.
        QJsonArray options;
        for (const QJsonValue &option : feature["options"].toArray()) {
            if (labels.contains(option["label"].toString()))
                options.append(option);
        }
        feature.insert("options", options);
        return feature;
    }

    // The ids a filtered POST to the category address answers; -status when it is refused.
    std::set<int> filtered(const QString &slug, const QJsonArray &filter, bool exist)
    {
        // exist travels as the text true or false, not as a JSON boolean.
        const QJsonObject argument{{"filter", filter}, {"exist", exist ? "true" : "false"}};
        // Posted form-encoded as in=..., with the JSON in its default indented layout, unlike the
        // compact GET arguments.
        const std::string body =
            "in=" + LInkMaker::escape(QString::fromUtf8(QJsonDocument(argument).toJson()),
                                      LInkMaker::Escaping::QueryValue)
                        .toStdString();
        // Always the first page of 28 products, with the slug escaped by the link maker's default
        // escaping.
        const std::string target =
            "/?velmora_product_cat&count=28&page=1&cat=" + LInkMaker::escape(slug).toStdString();
        auto reply = client().Post(target.c_str(), body, "application/x-www-form-urlencoded");
        EXPECT_TRUE(reply);
        if (!reply)
            return {};
        // A refusal becomes the one-element set of the negated status, such as {-400}, so cases
        // compare it like any set of ids.
        if (reply->status != 200)
            return {-reply->status};
        std::set<int> ids;
        for (const QJsonValue &product :
             QJsonDocument::fromJson(QByteArray::fromStdString(reply->body))["products"].toArray())
            ids.insert(product["id"].toInt());
        return ids;
    }
};

} // namespace

TEST_F(CategoryHandlers, CategoryListHoldsAThreeLevelTreeWithTextIdsAndAnOrphan)
{
    const QMap<qint64, QJsonObject> list = categories();
    // 14, 15 and 23 are the three levels: 15 names its parent 14 as a number, while 23 is written
    // with text ids.
    ASSERT_TRUE(list.contains(14) && list.contains(15) && list.contains(23));
    EXPECT_TRUE(list[14]["id"].isDouble());
    EXPECT_EQ(list[15]["parent"], QJsonValue(14)) << "second level: numbers";
    EXPECT_EQ(list[23]["id"], QJsonValue("23")) << "third level: texts";
    EXPECT_EQ(list[23]["parent"], QJsonValue("15"));
    EXPECT_EQ(list[23]["slug"], QJsonValue("earbuds"));

    // An orphan: its parent is not in the list.
    ASSERT_TRUE(list.contains(31));
    // 31's parent, read the same way, is not among the listed ids.
    EXPECT_FALSE(list.contains(list[31]["parent"].toVariant().toLongLong()));

    for (const QJsonObject &record : list) {
        // Cuts the base address off each picture address to get the path, then checks that the
        // shop serves it.
        const std::string picture =
            record["image"].toString().mid(qsizetype(shop.baseUrl().size())).toStdString();
        auto reply = client().Get(picture.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200) << picture;
    }
}

TEST_F(CategoryHandlers, CustomTreeIsItsOwnListWhoseLeavesNameCatalogueCategories)
{
    // The custom tree comes from its own address, separate from the /?woocats list.
    const QJsonArray tree = get("/dravik/?plugin_category")["product_categories"].toArray();
    ASSERT_FALSE(tree.isEmpty());
    QSet<QString> slugs;
    for (const QJsonObject &record : categories())
        slugs.insert(record["slug"].toString());
    // An id that no record names as its parent is a leaf, and each leaf's slug must be a catalogue
    // category's slug.
    QSet<qint64> parents;
    for (const QJsonValue &record : tree)
        parents.insert(record["parent"].toVariant().toLongLong());
    int topLevel = 0;
    for (const QJsonValue &record : tree) {
        const qint64 id = record["id"].toVariant().toLongLong();
        // Every id must exceed 2^32 = 4294967296, so it cannot fit in 32 bits.
        EXPECT_GT(id, qint64(1) << 32) << "the module's ids need 64 bits";
        // Counts records whose parent reads as 0, which includes a missing or non-numeric parent.
        // Exactly three are expected.
        topLevel += record["parent"].toVariant().toLongLong() == 0;
        if (!parents.contains(id)) {
            EXPECT_TRUE(slugs.contains(record["slug"].toString()))
                << record["slug"].toString().toStdString();
        }
    }
    EXPECT_EQ(topLevel, 3);

    get("/dravik/?anything_else", 404);
}

TEST_F(CategoryHandlers, CategoryOffersTheSharedFeaturesAndThoseOfItsNearestParentWithSome)
{
    // earbuds gets three features: the shared price range first and, third, the colour feature
    // marked in the message as the headphones' colours.
    const QJsonArray earbuds = features("earbuds");
    ASSERT_EQ(earbuds.size(), 3);
    EXPECT_EQ(earbuds[0]["label"], QJsonValue("محدوده قیمت"));
    EXPECT_EQ(earbuds[2]["label"], QJsonValue("رنگ")) << "the headphones' colours";
    // Features keep keys other than label and options, here taxonomy, and each option carries a
    // term.
    EXPECT_EQ(earbuds[2]["taxonomy"], QJsonValue("pa_color")) << "keys beyond label and options";
    EXPECT_EQ(earbuds[2]["options"][0]["term"], QJsonValue("مشکی"));

    EXPECT_EQ(features("mobile").size(), 4);
    // The request after it has no in argument and must be refused with 400.
    EXPECT_EQ(features("HAME_MAHSOLAT").size(), 2);
    get("/dravik/category_feature/", 400);
}

TEST_F(CategoryHandlers, FilteredCategoryListKeepsTheProductsThatMatchEveryChosenFeature)
{
    // Filters start from the features the server offered, so they match exactly. stripped drops
    // taxonomy and renamed changes the label, and both must be refused.
    const QJsonArray offered = features("earbuds");
    const QJsonObject colour = featureLabelled(offered, "رنگ");
    const QJsonObject price = featureLabelled(offered, "محدوده قیمت");
    QJsonObject stripped = chosen(colour, {"مشکی"});
    stripped.remove("taxonomy");
    QJsonObject renamed = chosen(colour, {"مشکی"});
    renamed.insert("label", "Colour");

    const struct
    {
        const char *what;
        QJsonArray filter;
        bool exist;
        std::set<int> ids;
    } cases[] = {
        {"nothing chosen", {}, false, {119, 121}},
        {"a colour only the wireless pair has", {chosen(colour, {"مشکی"})}, false, {119}},
        {"the cheap range", {chosen(price, {"تا ۱ میلیون تومان"})}, false, {121}},
        {"either of two ranges",
         {chosen(price, {"تا ۱ میلیون تومان", "۱ تا ۵ میلیون تومان"})},
         false,
         {119, 121}},
        {"two features together",
         {chosen(price, {"تا ۱ میلیون تومان"}), chosen(colour, {"سفید"})},
         false,
         {}},
        {"a feature with no option chosen counts for nothing",
         {chosen(colour, {})},
         false,
         {119, 121}},
        {"in stock only", {}, true, {119, 121}},
        {"a feature without its extra key is refused", {stripped}, false, {-400}},
        {"a changed feature is refused", {renamed}, false, {-400}},
    };
    // Options chosen within one feature are alternatives, while all chosen features must match
    // together: the cheap range, which gives 121, plus white leaves nothing. A feature with no
    // option chosen is ignored.
    for (const auto &c : cases)
        EXPECT_EQ(filtered("earbuds", c.filter, c.exist), c.ids) << c.what;
}

TEST_F(CategoryHandlers, InStockOnlyLeavesOutProductsThatAreSoldOut)
{
    // With no filter, the stock flag alone must drop some mobile product and add none.
    const std::set<int> all = filtered("mobile", {}, false);
    const std::set<int> inStock = filtered("mobile", {}, true);
    EXPECT_LT(inStock.size(), all.size());
    // std::includes needs sorted ranges, which std::set gives.
    EXPECT_TRUE(std::includes(all.begin(), all.end(), inStock.begin(), inStock.end()));
}
