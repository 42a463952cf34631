/*
 * Holds the shop's products and categories in memory and turns them into WordPress-style JSON
 * records, price HTML and category lists. Lookups scan the vectors linearly; listed, inCategory
 * and search pick visible products, and sort orders such a selection by a SortOrder parsed from
 * request parameters. A UnitsTaken map from id to units taken is passed through stockOf,
 * sortValue, record and variationRecord, where it lowers counted stock and raises sales counts
 * without changing the catalogue. Slugs and option names are compared and emitted in
 * percent-escaped form through optionKey and slugKey.
 */
#include "Catalogue.h"

#include "demoshop/FormData.h"

#include <QRegularExpression>

#include <algorithm>
#include <limits>

namespace demoshop {

namespace {

// Every image URL is this prefix plus a file name from pictureName or a category's image.
const QString MediaBase = QStringLiteral("{{BASE}}/media/");

// ---- Values a record shows ----

struct Offer
{
    qint64 regular = 0;
    // When set, price() returns this instead of regular and onSale() is true, whatever its size
    // relative to regular.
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
    // A simple product's range collapses to its one current price, e.g. regular 500 with sale 400
    // gives {400, 400}.
    if (product.variations.empty()) {
        const qint64 price = offerOf(product).price();
        return {price, price};
    }
    // Seeded so the first variation sets both ends; variations priced 300 and 700 give {300, 700}.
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
    // False when stock is not tracked; quantity then stays 0 and inStock comes from the record's
    // own flag.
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
    // Units already taken for this id are subtracted: stock 5 with 2 taken leaves 3 in stock, and
    // stock 2 with 2 taken leaves 0, which counts as out of stock.
    const qint64 left = *stock - (it == taken.end() ? 0 : it->second);
    return {true, left, left > 0};
}

QString grouped(qint64 amount)
{
    QString digits = QString::number(amount);
    // Inserts a comma every three digits from the right, working leftwards so earlier positions
    // stay valid: 1234567 becomes 1234,567 then 1,234,567; at > 0 keeps a leading comma off
    // 123456.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString amountHtml(qint64 amount, const QString &currency)
{
    // The non-breaking space keeps amount and currency together on one line.
    return QStringLiteral("<span class=\"amount\">%1&nbsp;%2</span>")
        .arg(grouped(amount), currency);
}

QString priceHtml(const Offer &offer, const QString &currency)
{
    // A zero current price shows no price HTML at all, so a sale price of 0 also hides the
    // struck-out regular price.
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
    // No sale price becomes an empty string, not 0.
    return offer.sale ? QString::number(*offer.sale) : QString();
}

QString pictureName(int productId, int index)
{
    // The first picture is a .jpg without an index and the rest are .png with one, e.g. product 7
    // gives product-7.jpg, then product-7-2.png.
    return index == 1 ? QStringLiteral("product-%1.jpg").arg(productId)
                      : QStringLiteral("product-%1-%2.png").arg(productId).arg(index);
}

// The product's pictures, as the record lists them.
QJsonArray imagesOf(const Catalogue::Product &product)
{
    QJsonArray images;
    // pictures is a count, so 0 gives an empty array.
    for (int n = 1; n <= product.pictures; ++n)
        images.append(
            QJsonObject{{QStringLiteral("src"), MediaBase + pictureName(product.id, n)}});
    return images;
}

QJsonArray attributesOf(const Catalogue::Product &product)
{
    QJsonArray attributes;
    for (const Catalogue::Attribute &attribute : product.attributes) {
        QJsonArray options;
        for (const QString &option : attribute.options) {
            // Each option goes out both as written and as its percent-escaped key, the form
            // variation records use for their chosen option.
            options.append(QJsonObject{{QStringLiteral("name"), option},
                                       {QStringLiteral("slug"), Catalogue::optionKey(option)}});
        }
        attributes.append(QJsonObject{{QStringLiteral("name"), attribute.name},
                                      {QStringLiteral("slug"), attribute.slug},
                                      {QStringLiteral("options"), options},
                                      {QStringLiteral("variation"), attribute.variation}});
    }
    return attributes;
}

const Catalogue::Variation &cheapestVariation(const Catalogue::Product &product)
{
    // Needs at least one variation, since min_element of an empty range returns end(); on equal
    // prices the earliest variation wins.
    return *std::min_element(product.variations.begin(), product.variations.end(),
                             [](const Catalogue::Variation &a, const Catalogue::Variation &b) {
                                 return offerOf(a).price() < offerOf(b).price();
                             });
}

// The shown price: a variable product's, from its cheapest to its dearest variation.
QString productPriceHtml(const Catalogue::Product &product, const Offer &offer,
                         const QString &currency)
{
    // Only simple products can show a struck-out sale price; variable ones show their range, e.g.
    // 300 – 700, or one amount when all variations cost the same.
    if (product.variations.empty())
        return priceHtml(offer, currency);
    const auto [low, high] = priceRange(product);
    return low == high ? amountHtml(high, currency)
                       : amountHtml(low, currency) + QStringLiteral(" &ndash; ") +
                             amountHtml(high, currency);
}

// Both the search phrase and each title are folded, so either letter form matches the other.
QString folded(QString text)
{
    text.replace(QChar(0x064A), QChar(0x06CC)); // Arabic yeh -> Persian yeh
    text.replace(QChar(0x0643), QChar(0x06A9)); // Arabic kaf -> Persian kaf
    return text;
}

qint64 sortValue(const Catalogue::Product &product, Catalogue::SortOrder order,
                 const Catalogue::UnitsTaken &taken)
{
    // Date has no numeric value here; sort compares dates directly for that key.
    switch (order.key) {
    case Catalogue::SortKey::Popularity:
        return product.views;
    case Catalogue::SortKey::Selling: {
        // Recorded sales plus the units taken for the product itself and for each of its
        // variations.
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
        // Ascending order ranks a product by its lowest price, descending by its highest.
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
    // An unrecognised orderby returns the default order untouched, without reading order.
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
    // Only "asc" in any letter case is ascending; anything else, including an empty value, is
    // descending.
    result.ascending = QString::fromUtf8(order.data(), qsizetype(order.size()))
                           .compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0;
    return result;
}

QString Catalogue::optionKey(const QString &text)
{
    static constexpr char hex[] = "0123456789abcdef";
    QString out;
    // Percent-encodes the UTF-8 bytes, keeping only unreserved ASCII characters: a space becomes
    // %20 and each byte of a non-ASCII letter becomes its own lower-case %xx.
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
    // Lower-cases and turns spaces into dashes before escaping, so the regex below only needs
    // lower-case hex.
    QString dashed = text.toLower();
    dashed.replace(QLatin1Char(' '), QLatin1Char('-'));
    // Escapes the slug already holds stay (WordPress keeps Persian attribute slugs escaped).
    static const QRegularExpression escape(QStringLiteral("%[0-9a-f]{2}"));
    QString key;
    qsizetype from = 0;
    // Text between existing escapes is escaped while the escapes are copied as they are, e.g.
    // "a%d8b" gives "a" + "%d8" + "b", so a slug escaped once is not escaped again.
    for (auto it = escape.globalMatch(dashed); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        key += optionKey(dashed.mid(from, match.capturedStart() - from)) + match.captured();
        from = match.capturedEnd();
    }
    // The tail after the last escape, or the whole text when there is none.
    return key + optionKey(dashed.mid(from));
}

const Catalogue::Product *Catalogue::product(int id) const
{
    const auto it = std::find_if(m_products.begin(), m_products.end(),
                                 [id](const Product &p) { return p.id == id; });
    // Returns a pointer into m_products, valid only while that vector is unchanged.
    return it == m_products.end() ? nullptr : &*it;
}

const Catalogue::Category *Catalogue::categoryBySlug(const QString &slug) const
{
    // The requested slug is percent-decoded once, then it and each stored slug are normalised by
    // slugKey, so escaped and unescaped forms of one slug match.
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
    // Id 0 or a category that cannot be found ends the walk, and a category counts as below
    // itself.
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
        // Hidden products are left out of listed, so also out of inCategory, search and the
        // category counts.
        if (!product.hidden)
            out.push_back(&product);
    }
    return out;
}

std::vector<const Catalogue::Product *> Catalogue::inCategory(const Category &category) const
{
    std::vector<const Product *> out;
    for (const Product *product : listed()) {
        // A product is in a category when any of its categories is that category or one of its
        // descendants.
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
    // Every whitespace-separated word must match; an empty or blank phrase finds nothing rather
    // than everything.
    const QStringList words = folded(phrase).split(blanks, Qt::SkipEmptyParts);
    std::vector<const Product *> out;
    if (words.isEmpty())
        return out;
    for (const Product *product : listed()) {
        const QString title = folded(product->title);
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString &word) {
            // A word may match the folded title or the SKU, ignoring case; the SKU is not folded.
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
    // The stable sort with a final id comparison puts products of equal value in ascending id
    // order, whichever direction is asked.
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
        // The cheapest variation's offer supplies price, regular_price and sale_price.
        offer = offerOf(cheapestVariation(product));
        onSale = false;
        // Cleared so the loop can OR in each variation's in_stock; the parent reports no counted
        // quantity.
        stock = {false, 0, false};
        for (const Variation &variation : product.variations) {
            const QJsonObject entry = variationRecord(product, variation, taken);
            onSale = onSale || entry.value(QStringLiteral("on_sale")).toBool();
            stock.inStock = stock.inStock || entry.value(QStringLiteral("in_stock")).toBool();
            variations.append(entry);
        }
    }

    QJsonArray related;
    for (int id : product.related)
        related.append(id);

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
        {QStringLiteral("price_html"), productPriceHtml(product, offer, m_currency)},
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
        {QStringLiteral("images"), imagesOf(product)},
        {QStringLiteral("downloads"), product.downloads},
        {QStringLiteral("featured_src"),
         product.pictures > 0 ? MediaBase + pictureName(product.id, 1) : QString()},
        {QStringLiteral("attributes"), attributesOf(product)},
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
    // Each chosen option takes its display name from the product attribute with the same slug.
    for (const auto &[slug, option] : variation.options) {
        const auto attribute =
            std::find_if(product.attributes.begin(), product.attributes.end(),
                         [&slug](const Attribute &a) { return a.slug == slug; });
        // An empty option is left out of the title but still listed among the attributes.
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
    // This variation's position in product.variations, counted from 1, used in its SKU, e.g. SKU
    // ABC and the second variation give ABC-2; variation must be an element of that vector.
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
        // Counts only direct membership among visible products, unlike inCategory, which also
        // takes subcategories.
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
    // Each entry's category id gives the name, and its verdict goes out unchanged as is_schedule.
    for (const auto &[categoryId, verdict] : m_schedule) {
        list.append(QJsonObject{{QStringLiteral("name"), category(categoryId)->name},
                                {QStringLiteral("is_schedule"), verdict}});
    }
    return {{QStringLiteral("product_categories"), list}};
}

} // namespace demoshop
