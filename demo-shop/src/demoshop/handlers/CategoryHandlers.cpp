// The category trees and the product filter's features.
//
//   /?woocats                                   the catalogue's categories, as one flat list
//   /dravik/?plugin_category                    the custom category tree (its own flat list)
//   /dravik/category_feature/?in={"slug":"S"}   the filter features of a category
//
// Trees are flat lists of {"id", "parent", "name", "slug", "image", ...}; a record's parent is
// 0 at the top level. Like shops with an older plug-in, the category list writes the ids of
// categories two levels down as texts, and it still lists categories whose parent was deleted
// (data/orphan_categories.json): clients read ids of both kinds and never show an orphan.
#include "CategoryHandlers.h"

#include "Families.h"

#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace demoshop {

namespace {

// Put before each orphan record's image in categoryList.
const QString MediaBase = QStringLiteral("{{BASE}}/media/");
const QString OptionsKey = QStringLiteral("options");

// A missing file, or text that is not a JSON object, gives an empty object, so callers find their
// keys absent.
QJsonObject dataObject(const Shop &shop, const std::string &file)
{
    const std::optional<std::string> text = shop.readDataFile(file);
    if (!text)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(*text)).object();
}

// Levels above the category: 0 at the top.
int depthOf(const Catalogue &catalogue, const Catalogue::Category &category)
{
    int depth = 0;
    // Walks up through parents, counting each step: a top-level category gives 0, its child 1, a
    // grandchild 2. A parent the catalogue does not know ends the walk.
    for (const Catalogue::Category *at = &category; at && at->parent != 0;
         at = catalogue.category(at->parent))
        ++depth;
    return depth;
}

QJsonObject categoryList(const Shop &shop, const Catalogue &catalogue)
{
    QJsonArray list;
    // Records come from the catalogue's own categories document; only the id and parent of
    // categories at depth 2 or more are rewritten, as texts.
    for (QJsonValue entry :
         catalogue.categoriesDocument().value(QStringLiteral("product_categories")).toArray()) {
        QJsonObject record = entry.toObject();
        const Catalogue::Category *category =
            catalogue.category(record.value(QStringLiteral("id")).toInt());
        // A record whose id the catalogue does not know, or at depth 0 or 1, is appended
        // unchanged.
        if (category && depthOf(catalogue, *category) >= 2) {
            record.insert(QStringLiteral("id"), QString::number(category->id));
            record.insert(QStringLiteral("parent"), QString::number(category->parent));
        }
        list.append(record);
    }
    // Orphan records follow the catalogue's, with no depth rewrite; only their image gains the
    // MediaBase prefix.
    for (QJsonValue entry : dataObject(shop, "orphan_categories.json")
                                .value(QStringLiteral("product_categories"))
                                .toArray()) {
        QJsonObject record = entry.toObject();
        record.insert(QStringLiteral("image"),
                      MediaBase + record.value(QStringLiteral("image")).toString());
        list.append(record);
    }
    return {{QStringLiteral("product_categories"), list}};
}

// The features a category offers: the shared ones, then those of the category or of its
// nearest parent that has some. Any other slug offers the shared ones only.
QJsonArray featuresOf(const Shop &shop, const Catalogue &catalogue,
                      const Catalogue::Category *category)
{
    // The data file is read on each call, so edits take effect without a restart; a missing file
    // gives no features at all.
    const QJsonObject data = dataObject(shop, "category_features.json");
    QJsonArray features = data.value(QStringLiteral("shared")).toArray();
    const QJsonObject own = data.value(QStringLiteral("categories")).toObject();
    // The walk starts at the category itself and stops at the first slug with its own list. A
    // child with no entry therefore uses its nearest parent's, and at most one list is appended. A
    // null category skips the loop.
    for (const Catalogue::Category *at = category; at; at = catalogue.category(at->parent)) {
        if (own.contains(at->slug)) {
            for (const QJsonValue &feature : own.value(at->slug).toArray())
                features.append(feature);
            break;
        }
    }
    return features;
}

QJsonObject withoutOptions(QJsonObject feature)
{
    // Lets a sent feature be compared with an offered one on every member except the options.
    feature.remove(OptionsKey);
    return feature;
}

const QJsonObject *findById(const std::vector<QJsonObject> &objects, const QJsonValue &id)
{
    const auto it = std::find_if(objects.begin(), objects.end(), [&id](const QJsonObject &o) {
        // QJsonValue equality also compares types, so an id sent as the text "3" does not match a
        // numeric 3; the first match wins.
        return o.value(QStringLiteral("id")) == id;
    });
    // The pointer refers into the vector, so it stays valid only while that vector is unchanged.
    return it == objects.end() ? nullptr : &*it;
}

// Whether a product record matches one chosen option of a feature.
bool matches(const QJsonObject &record, const QJsonObject &feature, const QJsonObject &option)
{
    const QString type = feature.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("price")) {
        // The price is read from text, and toLongLong gives 0 for text it cannot read, so such
        // products never match because the price must be above 0.
        const qint64 price = record.value(QStringLiteral("price")).toString().toLongLong();
        const auto min = qint64(option.value(QStringLiteral("min")).toDouble(0));
        const auto max = qint64(option.value(QStringLiteral("max"))
                                    .toDouble(double(std::numeric_limits<qint64>::max())));
        // The range is half-open: with min 100 and max 200, 150 matches and 200 does not. A
        // missing min is 0 and a missing max is the largest qint64.
        return price > 0 && price >= min && price < max;
    }
    if (type == QLatin1String("on_sale"))
        return record.value(QStringLiteral("on_sale")).toBool();
    if (type == QLatin1String("attribute")) {
        const QString taxonomy = feature.value(QStringLiteral("taxonomy")).toString();
        const QString term = option.value(QStringLiteral("term")).toString();
        // An attribute counts when its slug or its name equals the feature's taxonomy; the option
        // matches when any of its values has the term's name.
        for (const QJsonValue &attribute : record.value(QStringLiteral("attributes")).toArray()) {
            if (attribute[QStringLiteral("slug")].toString() != taxonomy &&
                attribute[QStringLiteral("name")].toString() != taxonomy)
                continue;
            for (const QJsonValue &value : attribute[OptionsKey].toArray()) {
                if (value[QStringLiteral("name")].toString() == term)
                    return true;
            }
        }
    }
    // Any other feature type matches nothing.
    return false;
}

} // namespace

std::optional<std::string> applyProductFilter(const ShopRequest &request, Shop &shop,
                                              const Catalogue &catalogue,
                                              const Catalogue::Category *category,
                                              std::vector<const Catalogue::Product *> &products)
{
    // Without an "in" argument the products are left as they are and no error is returned.
    if (!request.hasArgument("in"))
        return std::nullopt;
    const QJsonDocument argument = request.jsonArgument();
    const QJsonValue filter = argument.object().value(QStringLiteral("filter"));
    // object() of a non-object document is empty, so filter is then undefined and this check fails
    // either way.
    if (!argument.isObject() || !filter.isArray())
        return "the filter must be an object with a \"filter\" list";

    std::vector<QJsonObject> offered;
    for (const QJsonValue &feature : featuresOf(shop, catalogue, category))
        offered.push_back(feature.toObject());

    // Each chosen feature as the shop offers it, with the chosen options.
    std::vector<std::pair<QJsonObject, std::vector<QJsonObject>>> chosen;
    for (const QJsonValue &entry : filter.toArray()) {
        const QJsonObject sent = entry.toObject();
        const QJsonObject *feature = findById(offered, sent.value(QStringLiteral("id")));
        // A sent feature must equal an offered one in every member but its options; any difference
        // rejects the whole filter.
        if (!feature || withoutOptions(*feature) != withoutOptions(sent))
            return "the filter names a feature the category does not offer";
        std::vector<QJsonObject> options;
        for (const QJsonValue &option : feature->value(OptionsKey).toArray())
            options.push_back(option.toObject());
        std::vector<QJsonObject> picked;
        for (const QJsonValue &option : sent.value(OptionsKey).toArray()) {
            const QJsonObject *known =
                findById(options, option.toObject().value(QStringLiteral("id")));
            // Each sent option must exactly equal the offered option with the same id.
            if (!known || *known != option.toObject())
                return "the filter names an option the feature does not offer";
            picked.push_back(*known);
        }
        // A feature sent with no options places no condition.
        if (!picked.empty())
            chosen.emplace_back(*feature, std::move(picked));
    }
    // Only the text "true" turns stock filtering on; a JSON true gives an empty toString and
    // leaves it off.
    const bool inStockOnly =
        argument.object().value(QStringLiteral("exist")).toString() == QLatin1String("true");

    // Units taken are read once and shared by every record built below.
    const Catalogue::UnitsTaken taken = shop.database().unitsTaken();
    // A product is removed when stock filtering excludes it, or when some chosen feature has no
    // picked option it matches. Options of one feature are alternatives, and all features must
    // hold: red or blue, and on sale.
    std::erase_if(products, [&](const Catalogue::Product *product) {
        const QJsonObject record = catalogue.record(*product, taken);
        if (inStockOnly && !record.value(QStringLiteral("in_stock")).toBool())
            return true;
        return !std::all_of(chosen.begin(), chosen.end(), [&record](const auto &feature) {
            return std::any_of(
                feature.second.begin(), feature.second.end(),
                [&](const QJsonObject &o) { return matches(record, feature.first, o); });
        });
    });
    // An empty result means success; an earlier returned text explains the rejection and leaves
    // products untouched.
    return std::nullopt;
}

void addCategoryHandlers(Router &router, Shop &shop)
{
    router.add("woocats", [&shop](const ShopRequest &) {
        const Catalogue *catalogue = shop.catalogue();
        // Without a catalogue the endpoint answers 500 with the catalogue's error text.
        if (!catalogue)
            return Reply::error(500, "no catalogue: " + shop.catalogueError());
        return Reply::json(QJsonDocument(categoryList(shop, *catalogue)));
    });

    router.add("/dravik/", [&shop](const ShopRequest &request) {
        // Any request reaching this handler without plugin_category gets 404.
        if (!request.query.has("plugin_category"))
            return Reply::error(404, "unknown endpoint: /dravik/");
        const QJsonObject tree = dataObject(shop, "custom_categories.json");
        // The file's list is passed on as it stands, and its other top-level members are dropped.
        if (!tree.value(QStringLiteral("product_categories")).isArray())
            return Reply::error(500, "custom_categories.json missing");
        return Reply::json(
            QJsonDocument(QJsonObject{{QStringLiteral("product_categories"),
                                       tree.value(QStringLiteral("product_categories"))}}));
    });

    const Router::Handler features = [&shop](const ShopRequest &request) {
        const Catalogue *catalogue = shop.catalogue();
        if (!catalogue)
            return Reply::error(500, "no catalogue: " + shop.catalogueError());
        const QJsonValue slug = request.jsonArgument().object().value(QStringLiteral("slug"));
        // A slug that is not a string is rejected. An unknown slug gives a null category, so only
        // the shared features come back.
        if (!slug.isString())
            return Reply::error(400, "in={\"slug\": ...} is missing");
        return Reply::json(QJsonDocument(QJsonObject{
            {QStringLiteral("result"),
             featuresOf(shop, *catalogue, catalogue->categoryBySlug(slug.toString()))}}));
    };
    // Registered with and without the trailing slash so both paths reach the same handler.
    router.add("/dravik/category_feature/", features);
    router.add("/dravik/category_feature", features);
}

} // namespace demoshop
