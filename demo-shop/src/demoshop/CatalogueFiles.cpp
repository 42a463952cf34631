/*
 * Turns the three data files into a Catalogue and refuses any data it cannot trust to be whole.
 * load reads the files, and fromJson parses them in a fixed order: categories, then products, then
 * related links, then the schedule. Each step looks things up in what the earlier steps stored.
 * The small helpers in the anonymous namespace each check one JSON member and throw CatalogueError
 * through fail. So the first bad entry stops the load, and no Catalogue is returned.
 */
#include "Catalogue.h"

#include "demoshop/Shop.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// Reading the data folder: the catalogue, its categories and the shop times, each checked as it
// is read (a fault names the file and the record).

namespace demoshop {

namespace {

[[noreturn]] void fail(const QString &where, const QString &problem)
{
    // The message reads "where: problem", for example "product 12: at most 9 pictures".
    throw CatalogueError((where + QStringLiteral(": ") + problem).toStdString());
}

QJsonObject parseObject(const QByteArray &text, const QString &file)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A syntax error is reported before the object check, so its message carries the parser's own
    // explanation.
    if (error.error != QJsonParseError::NoError)
        fail(file, QStringLiteral("not JSON (%1)").arg(error.errorString()));
    if (!document.isObject())
        fail(file, QStringLiteral("not a JSON object"));
    return document.object();
}

QJsonArray listMember(const QJsonObject &object, const QString &key, const QString &where,
                      bool required = true)
{
    const QJsonValue value = object.value(key);
    // Only an absent member counts as missing when it is optional. A present null, number or
    // object still fails, because it is not an array.
    if (value.isUndefined() && !required)
        return {};
    if (!value.isArray())
        fail(where, QStringLiteral("\"%1\" must be a list").arg(key));
    return value.toArray();
}

QJsonObject objectAt(const QJsonValue &value, const QString &where)
{
    if (!value.isObject())
        fail(where, QStringLiteral("not a JSON object"));
    return value.toObject();
}

QString textMember(const QJsonObject &object, const QString &key, const QString &where,
                   bool required = true)
{
    const QJsonValue value = object.value(key);
    // An optional text that is absent comes back empty, so callers cannot tell "absent" from "".
    // An empty string given for a required key is accepted here.
    if (value.isUndefined() && !required)
        return {};
    if (!value.isString())
        fail(where, QStringLiteral("\"%1\" must be a text").arg(key));
    return value.toString();
}

qint64 wholeMember(const QJsonObject &object, const QString &key, const QString &where,
                   qint64 fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    // A value that is not a number reads as -1 and so fails the lower bound. The qint64 round trip
    // rejects fractions: 12 passes, 12.5 fails. The 9e15 ceiling keeps the value inside the range
    // where a double still holds whole numbers exactly.
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > 9e15 || number != qint64(number))
        fail(where, QStringLiteral("\"%1\" must be a whole number of at least 0").arg(key));
    return qint64(number);
}

std::optional<qint64> optionalWhole(const QJsonObject &object, const QString &key,
                                    const QString &where)
{
    // Both an absent member and an explicit null mean "not counted". Any other value must pass the
    // whole-number check, and the fallback of 0 is never used here.
    if (!object.contains(key) || object.value(key).isNull())
        return std::nullopt;
    return wholeMember(object, key, where, 0);
}

bool flagMember(const QJsonObject &object, const QString &key, const QString &where, bool fallback)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined())
        return fallback;
    if (!value.isBool())
        fail(where, QStringLiteral("\"%1\" must be true or false").arg(key));
    return value.toBool();
}

// Prices are texts of digits, as the shop sends them.
qint64 priceText(const QString &text, const QString &what, const QString &where)
{
    // From 1 to 15 ASCII digits only, so there is no sign, no blank, no separator and no decimal
    // point. Fifteen digits still fit in qint64. An empty text fails, so a regular price is always
    // present.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(text).hasMatch())
        fail(where, QStringLiteral("\"%1\" must be a whole number as text").arg(what));
    return text.toLongLong();
}

struct Prices
{
    qint64 regular = 0;
    std::optional<qint64> sale;
};

Prices readPrices(const QJsonObject &object, const QString &where)
{
    Prices prices;
    prices.regular = priceText(textMember(object, QStringLiteral("regular_price"), where),
                               QStringLiteral("regular_price"), where);
    // An absent or empty sale_price means no sale. A sale price must be strictly below the regular
    // one, so "1000" against "1000" fails.
    const QString sale = textMember(object, QStringLiteral("sale_price"), where, false);
    if (!sale.isEmpty()) {
        prices.sale = priceText(sale, QStringLiteral("sale_price"), where);
        if (*prices.sale >= prices.regular)
            fail(where, QStringLiteral("the sale price must be below the regular price"));
    }
    return prices;
}

void readStock(const QJsonObject &object, const QString &where, std::optional<qint64> &stock,
               bool &inStock)
{
    // Stock is either counted (a number) or flagged (in_stock, defaulting to true). Giving both is
    // refused, so each record has exactly one source of availability.
    stock = optionalWhole(object, QStringLiteral("stock"), where);
    inStock = flagMember(object, QStringLiteral("in_stock"), where, true);
    if (stock && object.contains(QStringLiteral("in_stock")))
        fail(where, QStringLiteral("counted stock decides \"in_stock\" itself"));
}

Catalogue::Attribute readAttribute(const QJsonObject &object, const QString &where)
{
    Catalogue::Attribute attribute;
    attribute.name = textMember(object, QStringLiteral("name"), where);
    // An attribute without its own slug is keyed by its name as written.
    attribute.slug = textMember(object, QStringLiteral("slug"), where, false);
    if (attribute.slug.isEmpty())
        attribute.slug = attribute.name;
    for (const QJsonValue &option : listMember(object, QStringLiteral("options"), where)) {
        if (!option.isString() || option.toString().isEmpty())
            fail(where, QStringLiteral("options must be texts"));
        attribute.options.push_back(option.toString());
    }
    attribute.variation = flagMember(object, QStringLiteral("variation"), where, false);
    // This check runs after the options are read, so a missing or non-text option reports "options
    // must be texts" first.
    if (attribute.name.isEmpty() || attribute.options.isEmpty())
        fail(where, QStringLiteral("an attribute needs a name and options"));
    return attribute;
}

// A variation names one option, or "" for any, of every attribute that tells variations
// apart, and nothing else.
Catalogue::Variation readVariation(const QJsonObject &object, int id,
                                   const std::vector<Catalogue::Attribute> &attributes,
                                   const QString &where)
{
    Catalogue::Variation variation;
    variation.id = id;
    const Prices prices = readPrices(object, where);
    variation.regularPrice = prices.regular;
    variation.salePrice = prices.sale;
    readStock(object, where, variation.stock, variation.inStock);
    const QJsonObject options = objectAt(object.value(QStringLiteral("options")), where);
    for (const Catalogue::Attribute &attribute : attributes) {
        // Attributes that do not tell variations apart are never named by a variation.
        if (!attribute.variation)
            continue;
        // The lookup uses the attribute's slug exactly as written, with no key normalisation.
        const QJsonValue option = options.value(attribute.slug);
        if (!option.isString() ||
            (!option.toString().isEmpty() && !attribute.options.contains(option.toString()))) {
            fail(
                where,
                QStringLiteral("needs one of the options of \"%1\", or \"\"").arg(attribute.slug));
        }
        variation.options.emplace_back(attribute.slug, option.toString());
    }
    // Every variation attribute has already matched one key. If the object holds more keys than
    // that, some key names no variation attribute. A product with no variation attributes
    // therefore cannot have variations, because the list stays empty.
    if (variation.options.empty() || variation.options.size() != std::size_t(options.size()))
        fail(where, QStringLiteral("its options must name the variation attributes"));
    return variation;
}

QJsonObject emptyDimensions()
{
    // This stands in for a product without "dimensions", so every record carries the same four
    // keys.
    return {{QStringLiteral("length"), QString()},
            {QStringLiteral("width"), QString()},
            {QStringLiteral("height"), QString()},
            {QStringLiteral("unit"), QStringLiteral("cm")}};
}

} // namespace

Catalogue Catalogue::load(const std::string &dataDir)
{
    // The first file that cannot be read stops the load, and the error names both the file and the
    // folder.
    auto read = [&dataDir](const char *name) {
        auto text = readFile(dataDir + "/" + name);
        if (!text)
            throw CatalogueError(std::string(name) + ": cannot be read from " + dataDir);
        return QByteArray::fromStdString(*text);
    };
    const QByteArray products = read("products.json");
    const QByteArray categories = read("categories.json");
    return fromJson(products, categories, read("shop_time.json"));
}

Catalogue Catalogue::fromJson(const QByteArray &productsText, const QByteArray &categoriesText,
                              const QByteArray &scheduleText)
{
    Catalogue catalogue;
    catalogue.readCategories(categoriesText); // first: products name them by slug
    catalogue.readProducts(productsText);
    // Related ids are checked only after every product is stored, so a product may name one that
    // comes later in the file.
    catalogue.linkRelatedProducts();
    // The schedule is read last because it names categories by slug.
    catalogue.readSchedule(scheduleText);
    return catalogue;
}

void Catalogue::readCategories(const QByteArray &text)
{
    const QString file = QStringLiteral("categories.json");
    for (const QJsonValue &entry :
         listMember(parseObject(text, file), QStringLiteral("product_categories"), file)) {
        const QJsonObject object = objectAt(entry, file);
        Category category;
        // A missing id reads as 0 and fails the positivity check below. The fields are read first,
        // so a bad name or slug is reported under "category 0".
        category.id = int(wholeMember(object, QStringLiteral("id"), file, 0));
        const QString where = QStringLiteral("category %1").arg(category.id);
        category.parent = int(wholeMember(object, QStringLiteral("parent"), where, 0));
        category.name = textMember(object, QStringLiteral("name"), where);
        category.slug = textMember(object, QStringLiteral("slug"), where);
        category.description = textMember(object, QStringLiteral("description"), where, false);
        category.image = textMember(object, QStringLiteral("image"), where, false);
        // Uniqueness is checked against the categories stored so far, so a second entry with the
        // same id fails at that entry.
        if (category.id <= 0 || this->category(category.id))
            fail(where, QStringLiteral("ids must be positive and unique"));
        if (category.name.isEmpty() || category.slug.isEmpty())
            fail(where, QStringLiteral("needs a name and a slug"));
        // The slug clash uses categoryBySlug's loose match. Two slugs that differ only in case, in
        // blanks versus dashes or in percent-encoding are therefore rejected.
        if (categoryBySlug(category.slug))
            fail(where, QStringLiteral("slug \"%1\" is taken").arg(category.slug));
        m_categories.push_back(std::move(category));
    }
    // Parents are resolved only once every category is stored, so a child may come before its
    // parent in the file.
    for (const Category &category : m_categories) {
        const QString where = QStringLiteral("category %1").arg(category.id);
        if (category.parent != 0 && !this->category(category.parent))
            fail(where, QStringLiteral("unknown parent %1").arg(category.parent));
        // If the named parent already lies below this category, following parents from here would
        // lead back to it.
        if (category.parent != 0 && isBelow(category.parent, category.id))
            fail(where, QStringLiteral("its parents form a loop"));
    }
}

void Catalogue::readProducts(const QByteArray &text)
{
    const QString file = QStringLiteral("products.json");
    const QJsonObject document = parseObject(text, file);
    m_currency = textMember(document, QStringLiteral("currency"), file);
    QSet<int> ids; // products and variations share one id space, as in the shop
    auto claimId = [&ids](int id, const QString &where) {
        if (id <= 0 || ids.contains(id))
            fail(where, QStringLiteral("ids must be positive and unique"));
        ids.insert(id);
    };
    for (const QJsonValue &entry : listMember(document, QStringLiteral("products"), file)) {
        const QJsonObject object = objectAt(entry, file);
        Product product;
        product.id = int(wholeMember(object, QStringLiteral("id"), file, 0));
        const QString where = QStringLiteral("product %1").arg(product.id);
        claimId(product.id, where);
        product.title = textMember(object, QStringLiteral("title"), where);
        product.sku = textMember(object, QStringLiteral("sku"), where);
        for (const QJsonValue &slug : listMember(object, QStringLiteral("categories"), where)) {
            const Category *category = categoryBySlug(slug.toString());
            // The lookup may match loosely, but the slug must equal the stored one exactly, so
            // "Mobile" does not pass for "mobile".
            if (!slug.isString() || !category || category->slug != slug.toString())
                fail(where, QStringLiteral("unknown category %1").arg(slug.toString()));
            product.categories.push_back(category->id);
        }
        product.date = textMember(object, QStringLiteral("date"), where);
        // Qt's ISO parser decides validity. A text it cannot read as a date and time fails here,
        // not later when products are sorted by date.
        if (!QDateTime::fromString(product.date, Qt::ISODate).isValid())
            fail(where, QStringLiteral("\"date\" must be an ISO date and time"));
        product.views = wholeMember(object, QStringLiteral("views"), where, 0);
        product.sales = wholeMember(object, QStringLiteral("sales"), where, 0);
        const Prices prices = readPrices(object, where);
        product.regularPrice = prices.regular;
        product.salePrice = prices.sale;
        readStock(object, where, product.stock, product.inStock);
        product.soldIndividually =
            flagMember(object, QStringLiteral("sold_individually"), where, false);
        // Zero up to 9 pictures is allowed. wholeMember has already refused negatives.
        product.pictures = int(wholeMember(object, QStringLiteral("pictures"), where, 1));
        if (product.pictures > 9)
            fail(where, QStringLiteral("at most 9 pictures"));
        for (const QJsonValue &id : listMember(object, QStringLiteral("related"), where, false))
            product.related.push_back(id.toInt());
        product.store = textMember(object, QStringLiteral("store"), where, false);
        product.shortDescription =
            textMember(object, QStringLiteral("short_description"), where, false);
        product.description = textMember(object, QStringLiteral("description"), where, false);
        product.dimensions = object.contains(QStringLiteral("dimensions"))
                                 ? objectAt(object.value(QStringLiteral("dimensions")), where)
                                 : emptyDimensions();
        product.reviewsAllowed =
            flagMember(object, QStringLiteral("reviews_allowed"), where, true);
        product.downloads = listMember(object, QStringLiteral("downloads"), where, false);
        // Each download must have "name" and "file" texts. The entries themselves are kept
        // unchanged in the record.
        for (const QJsonValue &download : product.downloads) {
            const QJsonObject entryOfDownload = objectAt(download, where);
            textMember(entryOfDownload, QStringLiteral("name"), where);
            textMember(entryOfDownload, QStringLiteral("file"), where);
        }
        product.hidden = flagMember(object, QStringLiteral("hidden"), where, false);

        // Attributes are read before the variations, because readVariation checks each variation's
        // options against them.
        for (const QJsonValue &value :
             listMember(object, QStringLiteral("attributes"), where, false)) {
            product.attributes.push_back(readAttribute(objectAt(value, where), where));
        }
        for (const QJsonValue &value :
             listMember(object, QStringLiteral("variations"), where, false)) {
            const QJsonObject variation = objectAt(value, where);
            const int id = int(wholeMember(variation, QStringLiteral("id"), where, 0));
            const QString at = QStringLiteral("%1, variation %2").arg(where).arg(id);
            claimId(id, at);
            product.variations.push_back(readVariation(variation, id, product.attributes, at));
        }
        // On a variable product each variation carries its own stock, so product-level stock or
        // in_stock is refused.
        if (!product.variations.empty() &&
            (product.stock || object.contains(QStringLiteral("in_stock"))))
            fail(where, QStringLiteral("the stock of a variable product is its variations'"));
        m_products.push_back(std::move(product));
    }
}

// Related products: as the data gives them, else up to four listed neighbours of the
// product's first category.
void Catalogue::linkRelatedProducts()
{
    for (Product &product : m_products) {
        for (int id : product.related) {
            // This check covers only the ids the data gave. The fallback below picks products that
            // exist and are never the product itself.
            if (!this->product(id) || id == product.id)
                fail(QStringLiteral("product %1").arg(product.id),
                     QStringLiteral("unknown related product %1").arg(id));
        }
        if (!product.related.empty() || product.categories.empty())
            continue;
        // The first category always exists here, because readProducts stored only ids found by
        // slug.
        const std::vector<const Product *> family =
            inCategory(*category(product.categories.front()));
        const auto self = std::find_if(family.begin(), family.end(),
                                       [&](const Product *p) { return p->id == product.id; });
        const std::size_t start = self == family.end() ? 0 : std::size_t(self - family.begin());
        // The walk starts after the product's own place in the family and wraps around. Step stays
        // below the family size, so it never comes back to its start. Example: with 6 products and
        // this one at index 4, it takes indexes 5, 0, 1 and 2.
        for (std::size_t step = 1; step < family.size() && product.related.size() < 4; ++step)
            product.related.push_back(family[(start + step) % family.size()]->id);
    }
}

void Catalogue::readSchedule(const QByteArray &text)
{
    const QString file = QStringLiteral("shop_time.json");
    for (const QJsonValue &entry :
         listMember(parseObject(text, file), QStringLiteral("product_categories"), file)) {
        const QJsonObject object = objectAt(entry, file);
        const QString slug = textMember(object, QStringLiteral("category"), file);
        // Unlike products.json, the schedule accepts any text that categoryBySlug matches, not
        // only the exact slug.
        const Category *category = categoryBySlug(slug);
        if (!category)
            fail(file, QStringLiteral("unknown category %1").arg(slug));
        const QJsonValue verdict = object.value(QStringLiteral("is_schedule"));
        // The verdict is stored as given, number or text, and scheduleDocument later reports it.
        if (!verdict.isDouble() && !verdict.isString())
            fail(file, QStringLiteral("\"is_schedule\" must be a number or a text"));
        m_schedule.emplace_back(category->id, verdict);
    }
}

} // namespace demoshop
