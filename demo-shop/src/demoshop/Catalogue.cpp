#include "Catalogue.h"

#include "demoshop/FormData.h"
#include "demoshop/Shop.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

namespace demoshop {

namespace {

const QString MediaBase = QStringLiteral("{{BASE}}/media/");

// ---- Reading the data files ----

[[noreturn]] void fail(const QString &where, const QString &problem)
{
    throw CatalogueError((where + QStringLiteral(": ") + problem).toStdString());
}

QJsonObject parseObject(const QByteArray &text, const QString &file)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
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
    const double number = value.toDouble(-1);
    if (!value.isDouble() || number < 0 || number > 9e15 || number != qint64(number))
        fail(where, QStringLiteral("\"%1\" must be a whole number of at least 0").arg(key));
    return qint64(number);
}

std::optional<qint64> optionalWhole(const QJsonObject &object, const QString &key,
                                    const QString &where)
{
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
    stock = optionalWhole(object, QStringLiteral("stock"), where);
    inStock = flagMember(object, QStringLiteral("in_stock"), where, true);
    if (stock && object.contains(QStringLiteral("in_stock")))
        fail(where, QStringLiteral("counted stock decides \"in_stock\" itself"));
}

Catalogue::Attribute readAttribute(const QJsonObject &object, const QString &where)
{
    Catalogue::Attribute attribute;
    attribute.name = textMember(object, QStringLiteral("name"), where);
    attribute.slug = textMember(object, QStringLiteral("slug"), where, false);
    if (attribute.slug.isEmpty())
        attribute.slug = attribute.name;
    for (const QJsonValue &option : listMember(object, QStringLiteral("options"), where)) {
        if (!option.isString() || option.toString().isEmpty())
            fail(where, QStringLiteral("options must be texts"));
        attribute.options.push_back(option.toString());
    }
    attribute.variation = flagMember(object, QStringLiteral("variation"), where, false);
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
        if (!attribute.variation)
            continue;
        const QJsonValue option = options.value(attribute.slug);
        if (!option.isString() ||
            (!option.toString().isEmpty() && !attribute.options.contains(option.toString()))) {
            fail(
                where,
                QStringLiteral("needs one of the options of \"%1\", or \"\"").arg(attribute.slug));
        }
        variation.options.emplace_back(attribute.slug, option.toString());
    }
    if (variation.options.empty() || variation.options.size() != std::size_t(options.size()))
        fail(where, QStringLiteral("its options must name the variation attributes"));
    return variation;
}

// ---- Values a record shows ----

struct Offer
{
    qint64 regular = 0;
    std::optional<qint64> sale;

    [[nodiscard]] bool onSale() const { return sale.has_value(); }
    [[nodiscard]] qint64 price() const { return sale.value_or(regular); }
};

Offer offerOf(const Catalogue::Product &product)
{
    return {product.regularPrice, product.salePrice};
}

Offer offerOf(const Catalogue::Variation &variation)
{
    return {variation.regularPrice, variation.salePrice};
}

// The lowest and the highest current price: of the variations when there are any.
std::pair<qint64, qint64> priceRange(const Catalogue::Product &product)
{
    if (product.variations.empty()) {
        const qint64 price = offerOf(product).price();
        return {price, price};
    }
    qint64 low = std::numeric_limits<qint64>::max();
    qint64 high = 0;
    for (const Catalogue::Variation &variation : product.variations) {
        low = std::min(low, offerOf(variation).price());
        high = std::max(high, offerOf(variation).price());
    }
    return {low, high};
}

struct Stock
{
    bool counted = false;
    qint64 quantity = 0;
    bool inStock = true;
};

Stock stockOf(int id, const std::optional<qint64> &stock, bool inStock,
              const Catalogue::UnitsTaken &taken)
{
    if (!stock)
        return {false, 0, inStock};
    const auto it = taken.find(id);
    const qint64 left = *stock - (it == taken.end() ? 0 : it->second);
    return {true, left, left > 0};
}

QString grouped(qint64 amount)
{
    QString digits = QString::number(amount);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString amountHtml(qint64 amount, const QString &currency)
{
    return QStringLiteral("<span class=\"amount\">%1&nbsp;%2</span>")
        .arg(grouped(amount), currency);
}

QString priceHtml(const Offer &offer, const QString &currency)
{
    if (offer.price() == 0)
        return {};
    if (!offer.onSale())
        return amountHtml(offer.regular, currency);
    return QStringLiteral("<del>%1</del> <ins>%2</ins>")
        .arg(amountHtml(offer.regular, currency), amountHtml(*offer.sale, currency));
}

QString priceValue(qint64 amount)
{
    return QString::number(amount);
}

QString saleValue(const Offer &offer)
{
    return offer.sale ? QString::number(*offer.sale) : QString();
}

QJsonObject emptyDimensions()
{
    return {{QStringLiteral("length"), QString()},
            {QStringLiteral("width"), QString()},
            {QStringLiteral("height"), QString()},
            {QStringLiteral("unit"), QStringLiteral("cm")}};
}

QString pictureName(int productId, int index)
{
    return index == 1 ? QStringLiteral("product-%1.jpg").arg(productId)
                      : QStringLiteral("product-%1-%2.png").arg(productId).arg(index);
}

QString folded(QString text)
{
    text.replace(QChar(0x064A), QChar(0x06CC)); // Arabic yeh -> Persian yeh
    text.replace(QChar(0x0643), QChar(0x06A9)); // Arabic kaf -> Persian kaf
    return text;
}

qint64 sortValue(const Catalogue::Product &product, Catalogue::SortOrder order,
                 const Catalogue::UnitsTaken &taken)
{
    switch (order.key) {
    case Catalogue::SortKey::Popularity:
        return product.views;
    case Catalogue::SortKey::Selling: {
        qint64 sold = product.sales;
        auto add = [&](int id) {
            if (const auto it = taken.find(id); it != taken.end())
                sold += it->second;
        };
        add(product.id);
        for (const Catalogue::Variation &variation : product.variations)
            add(variation.id);
        return sold;
    }
    case Catalogue::SortKey::Price: {
        const auto [low, high] = priceRange(product);
        return order.ascending ? low : high;
    }
    case Catalogue::SortKey::Date:
        break;
    }
    return 0;
}

} // namespace

Catalogue::SortOrder Catalogue::SortOrder::parse(std::string_view orderby, std::string_view order)
{
    SortOrder result;
    if (orderby == "popularity")
        result.key = SortKey::Popularity;
    else if (orderby == "selling")
        result.key = SortKey::Selling;
    else if (orderby == "price")
        result.key = SortKey::Price;
    else if (orderby == "date")
        result.key = SortKey::Date;
    else
        return result;
    result.ascending = QString::fromUtf8(order.data(), qsizetype(order.size()))
                           .compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0;
    return result;
}

QString Catalogue::optionKey(const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    for (const char c : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
            c == '-' || c == '_' || c == '.' || c == '~') {
            out += QLatin1Char(c);
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

QString Catalogue::slugKey(const QString &text)
{
    QString dashed = text.toLower();
    dashed.replace(QLatin1Char(' '), QLatin1Char('-'));
    // Escapes the slug already holds stay (WordPress keeps Persian attribute slugs escaped).
    static const QRegularExpression escape(QStringLiteral("%[0-9a-f]{2}"));
    QString key;
    qsizetype from = 0;
    for (auto it = escape.globalMatch(dashed); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        key += optionKey(dashed.mid(from, match.capturedStart() - from)) + match.captured();
        from = match.capturedEnd();
    }
    return key + optionKey(dashed.mid(from));
}

Catalogue Catalogue::load(const std::string &dataDir)
{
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
    catalogue.linkRelatedProducts();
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
        category.id = int(wholeMember(object, QStringLiteral("id"), file, 0));
        const QString where = QStringLiteral("category %1").arg(category.id);
        category.parent = int(wholeMember(object, QStringLiteral("parent"), where, 0));
        category.name = textMember(object, QStringLiteral("name"), where);
        category.slug = textMember(object, QStringLiteral("slug"), where);
        category.description = textMember(object, QStringLiteral("description"), where, false);
        category.image = textMember(object, QStringLiteral("image"), where, false);
        if (category.id <= 0 || this->category(category.id))
            fail(where, QStringLiteral("ids must be positive and unique"));
        if (category.name.isEmpty() || category.slug.isEmpty())
            fail(where, QStringLiteral("needs a name and a slug"));
        if (categoryBySlug(category.slug))
            fail(where, QStringLiteral("slug \"%1\" is taken").arg(category.slug));
        m_categories.push_back(std::move(category));
    }
    for (const Category &category : m_categories) {
        const QString where = QStringLiteral("category %1").arg(category.id);
        if (category.parent != 0 && !this->category(category.parent))
            fail(where, QStringLiteral("unknown parent %1").arg(category.parent));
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
            if (!slug.isString() || !category || category->slug != slug.toString())
                fail(where, QStringLiteral("unknown category %1").arg(slug.toString()));
            product.categories.push_back(category->id);
        }
        product.date = textMember(object, QStringLiteral("date"), where);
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
        for (const QJsonValue &download : product.downloads) {
            const QJsonObject entryOfDownload = objectAt(download, where);
            textMember(entryOfDownload, QStringLiteral("name"), where);
            textMember(entryOfDownload, QStringLiteral("file"), where);
        }
        product.hidden = flagMember(object, QStringLiteral("hidden"), where, false);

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
            if (!this->product(id) || id == product.id)
                fail(QStringLiteral("product %1").arg(product.id),
                     QStringLiteral("unknown related product %1").arg(id));
        }
        if (!product.related.empty() || product.categories.empty())
            continue;
        const std::vector<const Product *> family =
            inCategory(*category(product.categories.front()));
        const auto self = std::find_if(family.begin(), family.end(),
                                       [&](const Product *p) { return p->id == product.id; });
        const std::size_t start = self == family.end() ? 0 : std::size_t(self - family.begin());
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
        const Category *category = categoryBySlug(slug);
        if (!category)
            fail(file, QStringLiteral("unknown category %1").arg(slug));
        const QJsonValue verdict = object.value(QStringLiteral("is_schedule"));
        if (!verdict.isDouble() && !verdict.isString())
            fail(file, QStringLiteral("\"is_schedule\" must be a number or a text"));
        m_schedule.emplace_back(category->id, verdict);
    }
}

const Catalogue::Product *Catalogue::product(int id) const
{
    const auto it = std::find_if(m_products.begin(), m_products.end(),
                                 [id](const Product &p) { return p.id == id; });
    return it == m_products.end() ? nullptr : &*it;
}

const Catalogue::Category *Catalogue::categoryBySlug(const QString &slug) const
{
    const std::string once = percentDecode(slug.toStdString(), false);
    const QString key = slugKey(QString::fromStdString(once));
    const auto it = std::find_if(m_categories.begin(), m_categories.end(),
                                 [&key](const Category &c) { return slugKey(c.slug) == key; });
    return it == m_categories.end() ? nullptr : &*it;
}

const Catalogue::Category *Catalogue::category(int id) const
{
    const auto it = std::find_if(m_categories.begin(), m_categories.end(),
                                 [id](const Category &c) { return c.id == id; });
    return it == m_categories.end() ? nullptr : &*it;
}

bool Catalogue::isBelow(int categoryId, int ancestorId) const
{
    // Walks up at most as many steps as there are categories, so a loop ends too.
    int current = categoryId;
    for (std::size_t step = 0; step <= m_categories.size() && current != 0; ++step) {
        if (current == ancestorId)
            return true;
        const Category *at = category(current);
        current = at ? at->parent : 0;
    }
    return false;
}

std::vector<const Catalogue::Product *> Catalogue::listed() const
{
    std::vector<const Product *> out;
    for (const Product &product : m_products) {
        if (!product.hidden)
            out.push_back(&product);
    }
    return out;
}

std::vector<const Catalogue::Product *> Catalogue::inCategory(const Category &category) const
{
    std::vector<const Product *> out;
    for (const Product *product : listed()) {
        if (std::any_of(product->categories.begin(), product->categories.end(),
                        [&](int id) { return isBelow(id, category.id); })) {
            out.push_back(product);
        }
    }
    return out;
}

std::vector<const Catalogue::Product *> Catalogue::search(const QString &phrase) const
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = folded(phrase).split(blanks, Qt::SkipEmptyParts);
    std::vector<const Product *> out;
    if (words.isEmpty())
        return out;
    for (const Product *product : listed()) {
        const QString title = folded(product->title);
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString &word) {
            return title.contains(word, Qt::CaseInsensitive) ||
                   product->sku.contains(word, Qt::CaseInsensitive);
        });
        if (all)
            out.push_back(product);
    }
    return out;
}

void Catalogue::sort(std::vector<const Product *> &products, SortOrder order,
                     const UnitsTaken &taken) const
{
    std::stable_sort(products.begin(), products.end(), [&](const Product *a, const Product *b) {
        if (order.key == SortKey::Date) {
            if (a->date != b->date)
                return order.ascending ? a->date < b->date : a->date > b->date;
        } else {
            const qint64 x = sortValue(*a, order, taken);
            const qint64 y = sortValue(*b, order, taken);
            if (x != y)
                return order.ascending ? x < y : x > y;
        }
        return a->id < b->id;
    });
}

QJsonArray Catalogue::categoryNames(const Product &product) const
{
    QJsonArray names;
    for (int id : product.categories)
        names.append(category(id)->name);
    return names;
}

QJsonObject Catalogue::record(const Product &product, const UnitsTaken &taken) const
{
    const bool variable = !product.variations.empty();
    const QString permalink = QStringLiteral("{{BASE}}/?p=%1").arg(product.id);

    // A variable product shows the offer of its cheapest variation, and is on sale when any
    // variation is; its stock is its variations' stock.
    Offer offer = offerOf(product);
    bool onSale = offer.onSale();
    Stock stock = stockOf(product.id, product.stock, product.inStock, taken);
    QJsonArray variations;
    if (variable) {
        const auto cheapest =
            std::min_element(product.variations.begin(), product.variations.end(),
                             [](const Variation &a, const Variation &b) {
                                 return offerOf(a).price() < offerOf(b).price();
                             });
        offer = offerOf(*cheapest);
        onSale = false;
        stock = {false, 0, false};
        for (const Variation &variation : product.variations) {
            const QJsonObject entry = variationRecord(product, variation, taken);
            onSale = onSale || entry.value(QStringLiteral("on_sale")).toBool();
            stock.inStock = stock.inStock || entry.value(QStringLiteral("in_stock")).toBool();
            variations.append(entry);
        }
    }

    QJsonArray images;
    for (int n = 1; n <= product.pictures; ++n)
        images.append(
            QJsonObject{{QStringLiteral("src"), MediaBase + pictureName(product.id, n)}});

    QJsonArray related;
    for (int id : product.related)
        related.append(id);

    QJsonArray attributes;
    for (const Attribute &attribute : product.attributes) {
        QJsonArray options;
        for (const QString &option : attribute.options) {
            options.append(QJsonObject{{QStringLiteral("name"), option},
                                       {QStringLiteral("slug"), optionKey(option)}});
        }
        attributes.append(QJsonObject{{QStringLiteral("name"), attribute.name},
                                      {QStringLiteral("slug"), attribute.slug},
                                      {QStringLiteral("options"), options},
                                      {QStringLiteral("variation"), attribute.variation}});
    }

    QString html = priceHtml(offer, m_currency);
    if (variable) {
        const auto [low, high] = priceRange(product);
        html = low == high ? amountHtml(high, m_currency)
                           : amountHtml(low, m_currency) + QStringLiteral(" &ndash; ") +
                                 amountHtml(high, m_currency);
    }

    return {
        {QStringLiteral("title"), product.title},
        {QStringLiteral("id"), product.id},
        {QStringLiteral("type"), variable ? QStringLiteral("variable") : QStringLiteral("simple")},
        {QStringLiteral("status"), QStringLiteral("publish")},
        {QStringLiteral("downloadable"), !product.downloads.isEmpty()},
        {QStringLiteral("permalink"), permalink},
        {QStringLiteral("sku"), product.sku},
        {QStringLiteral("on_sale"), onSale},
        {QStringLiteral("price"), priceValue(offer.price())},
        {QStringLiteral("regular_price"), priceValue(offer.regular)},
        {QStringLiteral("sale_price"), saleValue(offer)},
        {QStringLiteral("price_html"), html},
        {QStringLiteral("managing_stock"), stock.counted},
        {QStringLiteral("stock_quantity"),
         stock.counted ? QJsonValue(stock.quantity) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("in_stock"), stock.inStock},
        {QStringLiteral("purchaseable"), true},
        {QStringLiteral("dimensions"), product.dimensions},
        {QStringLiteral("description"), product.description},
        {QStringLiteral("short_description"), product.shortDescription},
        {QStringLiteral("reviews_allowed"), product.reviewsAllowed},
        {QStringLiteral("related_ids"), related},
        {QStringLiteral("categories"), categoryNames(product)},
        {QStringLiteral("images"), images},
        {QStringLiteral("downloads"), product.downloads},
        {QStringLiteral("featured_src"),
         product.pictures > 0 ? MediaBase + pictureName(product.id, 1) : QString()},
        {QStringLiteral("attributes"), attributes},
        {QStringLiteral("variations"), variations},
        {QStringLiteral("parent"), QJsonArray()},
        {QStringLiteral("sold_individually"), product.soldIndividually},
        {QStringLiteral("store"), product.store},
    };
}

QJsonObject Catalogue::variationRecord(const Product &product, const Variation &variation,
                                       const UnitsTaken &taken) const
{
    const Offer offer = offerOf(variation);
    const Stock stock = stockOf(variation.id, variation.stock, variation.inStock, taken);

    QStringList chosen;
    QJsonArray attributes;
    for (const auto &[slug, option] : variation.options) {
        const auto attribute =
            std::find_if(product.attributes.begin(), product.attributes.end(),
                         [&slug](const Attribute &a) { return a.slug == slug; });
        if (!option.isEmpty())
            chosen.push_back(option);
        attributes.append(QJsonObject{{QStringLiteral("name"), attribute->name},
                                      {QStringLiteral("slug"), slugKey(slug)},
                                      {QStringLiteral("option"), optionKey(option)}});
    }
    const QString featured =
        product.pictures > 0 ? MediaBase + pictureName(product.id, 1) : QString();
    QJsonArray images;
    if (!featured.isEmpty())
        images.append(QJsonObject{{QStringLiteral("src"), featured}});
    const int index = int(&variation - product.variations.data()) + 1;

    return {
        {QStringLiteral("title"), chosen.isEmpty() ? product.title
                                                   : product.title + QStringLiteral(" - ") +
                                                         chosen.join(QStringLiteral(", "))},
        {QStringLiteral("id"), variation.id},
        {QStringLiteral("type"), QStringLiteral("variation")},
        {QStringLiteral("status"), QStringLiteral("publish")},
        {QStringLiteral("downloadable"), false},
        {QStringLiteral("permalink"),
         QStringLiteral("{{BASE}}/?p=%1&variation_id=%2").arg(product.id).arg(variation.id)},
        {QStringLiteral("sku"), QStringLiteral("%1-%2").arg(product.sku).arg(index)},
        {QStringLiteral("on_sale"), offer.onSale()},
        {QStringLiteral("price"), priceValue(offer.price())},
        {QStringLiteral("regular_price"), priceValue(offer.regular)},
        {QStringLiteral("sale_price"), saleValue(offer)},
        {QStringLiteral("price_html"), priceHtml(offer, m_currency)},
        {QStringLiteral("managing_stock"), stock.counted},
        {QStringLiteral("stock_quantity"),
         stock.counted ? QJsonValue(stock.quantity) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("in_stock"), stock.inStock},
        {QStringLiteral("purchaseable"), true},
        {QStringLiteral("dimensions"), product.dimensions},
        {QStringLiteral("description"), QString()},
        {QStringLiteral("short_description"), QString()},
        {QStringLiteral("reviews_allowed"), false},
        {QStringLiteral("related_ids"), QJsonArray()},
        {QStringLiteral("categories"), categoryNames(product)},
        {QStringLiteral("images"), images},
        {QStringLiteral("downloads"), QJsonArray()},
        {QStringLiteral("featured_src"), featured},
        {QStringLiteral("attributes"), attributes},
        {QStringLiteral("variations"), QJsonArray()},
        {QStringLiteral("parent"), product.id},
        {QStringLiteral("sold_individually"), product.soldIndividually},
        {QStringLiteral("store"), product.store},
    };
}

QJsonObject Catalogue::categoriesDocument() const
{
    QJsonArray list;
    for (const Category &category : m_categories) {
        qint64 count = 0;
        for (const Product *product : listed()) {
            if (std::find(product->categories.begin(), product->categories.end(), category.id) !=
                product->categories.end())
                ++count;
        }
        list.append(QJsonObject{
            {QStringLiteral("id"), category.id},
            {QStringLiteral("parent"), category.parent},
            {QStringLiteral("name"), category.name},
            {QStringLiteral("slug"), category.slug},
            {QStringLiteral("description"), category.description},
            {QStringLiteral("image"),
             category.image.isEmpty() ? QString() : MediaBase + category.image},
            {QStringLiteral("count"), count},
        });
    }
    return {{QStringLiteral("product_categories"), list}};
}

QJsonObject Catalogue::scheduleDocument() const
{
    QJsonArray list;
    for (const auto &[categoryId, verdict] : m_schedule) {
        list.append(QJsonObject{{QStringLiteral("name"), category(categoryId)->name},
                                {QStringLiteral("is_schedule"), verdict}});
    }
    return {{QStringLiteral("product_categories"), list}};
}

} // namespace demoshop
