/*
 * Turns a product record from the shop's JSON into an ObjProduct value and answers price, stock,
 * variation and picture questions from its fields. initWithDic is the way in. Variations stay raw
 * JSON and are turned into ObjProduct values again on each call to getVariations or getVariation.
 * Prices are kept as text and formatted by Formatting only when asked for; a variable product
 * derives its shown prices from its variations.
 */
#include "ObjProduct.h"

#include "AppSetting.h"
#include "Formatting.h"
#include "Json.h"
#include "LInkMaker.h"

#include <platform/Log.h>

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>

namespace {

// A member as received, with JSON null read as missing.
QJsonValue present(const QJsonObject &record, const QString &key)
{
    // Null and missing both become undefined, so callers test a single state with isUndefined.
    const QJsonValue v = record.value(key);
    return v.isNull() ? QJsonValue(QJsonValue::Undefined) : v;
}

// The option of a variation attribute with its percent-encoding removed. An option whose
// escapes do not decode to UTF-8 text is shown as received.
QString decodedOption(const QString &option)
{
    // The text is taken as UTF-8, its %XX escapes are turned into bytes, and the bytes are decoded
    // again, e.g. "red%20blue" becomes "red blue".
    const QByteArray bytes = QByteArray::fromPercentEncoding(option.toUtf8());
    // The decoder is stateless, so its error flag reflects only this one option.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? option : text;
}

bool sameIgnoringCase(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

ObjProduct ObjProduct::initWithDic(const QJsonValue &dic)
{
    // Each field goes through a json conversion, so a missing member takes that conversion's empty
    // value. Only the members read through present keep apart "not given" and a given value.
    const QJsonObject r = json::object(dic);
    ObjProduct p;
    p.title = json::toText(r.value(QLatin1String("title")));
    p.id = json::toInt(r.value(QLatin1String("id")));
    p.type = json::toText(r.value(QLatin1String("type")));
    p.status = json::toText(r.value(QLatin1String("status")));
    p.downloadable = json::toBool(r.value(QLatin1String("downloadable")));
    p.permalink = json::toText(r.value(QLatin1String("permalink")));
    p.sku = json::toText(r.value(QLatin1String("sku")));
    p.on_sale = json::toBool(r.value(QLatin1String("on_sale")));
    p.price = json::toText(r.value(QLatin1String("price")));
    p.regular_price = json::toText(r.value(QLatin1String("regular_price")));
    p.sale_price = json::toText(r.value(QLatin1String("sale_price")));
    p.price_html = json::toText(r.value(QLatin1String("price_html")));
    p.managing_stock = json::toBool(r.value(QLatin1String("managing_stock")));
    p.stock_quantity = json::toInt64(r.value(QLatin1String("stock_quantity")));
    p.in_stock = json::toBool(r.value(QLatin1String("in_stock")));
    // purchaseable, dimensions, reviews_allowed and parent stay raw JSON, undefined when missing
    // or null; showAddBasket tests purchaseable that way.
    p.purchaseable = present(r, QStringLiteral("purchaseable"));
    p.dimensions = present(r, QStringLiteral("dimensions"));
    p.descriptions = json::toText(r.value(QLatin1String("description")));
    p.short_description = json::toText(r.value(QLatin1String("short_description")));
    p.reviews_allowed = present(r, QStringLiteral("reviews_allowed"));
    p.related_ids = json::array(r.value(QLatin1String("related_ids")));
    p.categories = json::array(r.value(QLatin1String("categories")));
    p.images = json::array(r.value(QLatin1String("images")));
    p.downloads = json::array(r.value(QLatin1String("downloads")));
    // featured_src stays unset when the member is missing or null, but becomes an empty text for
    // an empty string; getFeaturedPic treats those two cases differently.
    const QJsonValue featured = present(r, QStringLiteral("featured_src"));
    if (!featured.isUndefined())
        p.featured_src = json::toText(featured);
    p.attributes = json::array(r.value(QLatin1String("attributes")));
    p.variations = json::array(r.value(QLatin1String("variations")));
    p.parent = present(r, QStringLiteral("parent"));
    p.sold_individually = json::toBool(r.value(QLatin1String("sold_individually")));
    p.store = json::toText(r.value(QLatin1String("store")));
    return p;
}

// ---- Prices ----

QString ObjProduct::getPrice() const
{
    // A variable product none of whose variations has a price shows its own price, as a
    // product without variations does.
    const qint64 min = isVariable() ? getMinVaritionPrice() : -1;
    // A minimum below 1 covers both a product that is not variable (-1 is set above) and a
    // variable one without any positive variation price.
    if (min < 1)
        return Formatting::productPrice(price);
    const qint64 max = getMaxVaritionPrice();
    // Equal bounds show one price: variations at 500 and 500 give 500, while 300 and 500 give the
    // range 300 to 500. The maximum is never below the minimum, since the minimum is one of the
    // prices compared.
    if (min == max)
        return Formatting::productPrice(QString::number(max));
    return Formatting::productPriceRange(min, max);
}

std::optional<QJsonObject> ObjProduct::firstVariationOnSale() const
{
    // The first variation in list order with on_sale true supplies the regular and sale prices
    // shown.
    for (const QJsonValue &v : variations) {
        if (json::boolean(v, QStringLiteral("on_sale")))
            return v.toObject();
    }
    return std::nullopt;
}

QString ObjProduct::getOnSelVaritionRegPrice() const
{
    const auto v = firstVariationOnSale();
    return v ? json::text(*v, QStringLiteral("regular_price")) : QString();
}

QString ObjProduct::getOnSelVaritionSalePrice() const
{
    const auto v = firstVariationOnSale();
    return v ? json::text(*v, QStringLiteral("sale_price")) : QString();
}

QString ObjProduct::getRegularPrice() const
{
    // For a variable product both prices come from that first on-sale variation, so with none on
    // sale an empty text is formatted.
    return Formatting::productPrice(isVariable() ? getOnSelVaritionRegPrice() : regular_price);
}

QString ObjProduct::getSalePrice() const
{
    return Formatting::productPrice(isVariable() ? getOnSelVaritionSalePrice() : sale_price);
}

qint64 ObjProduct::getMinVaritionPrice() const
{
    // -1 means no positive price seen yet; prices of 0 or below never become the minimum, e.g. 0,
    // 700, 400 gives 400.
    qint64 min = -1;
    for (const QJsonValue &v : variations) {
        const qint64 p = json::toInt64(json::member(v, QStringLiteral("price")));
        if (p >= 1 && (min == -1 || p < min))
            min = p;
    }
    return min;
}

qint64 ObjProduct::getMaxVaritionPrice() const
{
    // Starting at 0 means no variations, or only non-positive prices, give a maximum of 0.
    qint64 max = 0;
    for (const QJsonValue &v : variations)
        max = std::max(max, json::toInt64(json::member(v, QStringLiteral("price"))));
    return max;
}

qint64 ObjProduct::getVariationPrice(int variationId) const
{
    // An unknown or zero id falls back to the product's own price; both texts go through
    // json::textToInt64.
    if (const auto v = getVariation(variationId))
        return json::textToInt64(v->price);
    return json::textToInt64(price);
}

bool ObjProduct::Call2PriceEnabled() const
{
    // An empty, null or missing marker marks nothing: otherwise every product without a price
    // would read as call for price.
    const QJsonValue marker = AppSetting().getCall2Price();
    const QString text = json::toText(marker);
    if (marker.isNull() || text.isEmpty() || marker == QJsonValue(kSettingMissing))
        return false;
    // The product is call for price when its price text equals the marker text exactly, e.g. a
    // marker "0" and a price "0".
    return price == text;
}

// ---- Stock ----

bool ObjProduct::checkMojodi(qint64 count) const
{
    // Without stock management the in-stock flag alone decides, whatever the count.
    if (!managing_stock)
        return in_stock;
    if (!in_stock)
        return false;
    platform::Log::write(QStringLiteral("Request product Quntity = %1").arg(stock_quantity));
    // With stock management the stock must cover the count: 3 in stock allows a count of 3 but not
    // 4.
    return stock_quantity >= count;
}

bool ObjProduct::showAddBasket() const
{
    // Needs one unit available, a purchaseable member present in the record (any value, false
    // included), and a getPrice text that is not empty.
    return checkMojodi(1) && !purchaseable.isUndefined() && !getPrice().isEmpty();
}

// ---- Variations ----

QList<ObjProduct> ObjProduct::getVariations() const
{
    QList<ObjProduct> list;
    list.reserve(variations.size());
    for (const QJsonValue &v : variations) {
        // Entries that are not objects are dropped, so the list can be shorter than variations.
        if (v.isObject())
            list.append(initWithDic(v));
    }
    return list;
}

std::optional<ObjProduct> ObjProduct::getVariation(int variationId) const
{
    // Id 0 means no variation is chosen; it never matches, not even an entry with id 0.
    if (variationId == 0)
        return std::nullopt;
    for (const QJsonValue &v : variations) {
        if (v.isObject() && json::integer(v, QStringLiteral("id")) == variationId)
            return initWithDic(v);
    }
    return std::nullopt;
}

QJsonArray ObjProduct::getVariationsProperty() const
{
    QJsonArray list;
    for (const QJsonValue &a : attributes) {
        // Only object attributes whose "variation" flag is true are kept, in their order.
        if (a.isObject() && json::boolean(a, QStringLiteral("variation")))
            list.append(a);
    }
    return list;
}

bool ObjProduct::checkProperty(const QJsonArray &selection) const
{
    // Every selected slug must match an attribute, ignoring case, and an attribute with an empty
    // option accepts any selected value. So slug "color" with "Red" matches an attribute with slug
    // "Color" and option "red", or one with option "". An empty selection passes.
    for (const QJsonValue &pair : selection) {
        const QString slug = json::text(pair, QStringLiteral("slug"));
        const QString selected = json::text(pair, QStringLiteral("selected"));
        const bool matched =
            std::any_of(attributes.begin(), attributes.end(), [&](const QJsonValue &attribute) {
                if (!attribute.isObject() ||
                    !sameIgnoringCase(json::text(attribute, QStringLiteral("slug")), slug))
                    return false;
                const QString option = json::text(attribute, QStringLiteral("option"));
                return option.isEmpty() || sameIgnoringCase(option, selected);
            });
        if (!matched)
            return false;
    }
    return true;
}

QString ObjProduct::getStringProperty(int variationId) const
{
    const auto variation = getVariation(variationId);
    if (!variation)
        return QString();
    QString text;
    for (const QJsonValue &a : variation->attributes) {
        if (!a.isObject())
            continue;
        // Appends "name:option|" for each attribute, e.g. "Color:Red|Size:L|", trailing bar
        // included; the text is empty for a variation without attributes.
        text = QStringLiteral("%1%2:%3|")
                   .arg(text, json::text(a, QStringLiteral("name")),
                        decodedOption(json::text(a, QStringLiteral("option"))));
    }
    return text;
}

// ---- Pictures, related products, sharing ----

QString ObjProduct::getFeaturedPic() const
{
    // An unset featured_src (missing or null) gives an empty text, while an empty string takes the
    // shop's default product picture.
    if (!featured_src)
        return QString();
    if (featured_src->isEmpty())
        return json::toText(AppSetting().getDefaultPrdPic());
    return *featured_src;
}

QStringList ObjProduct::getPicsUrl() const
{
    QStringList urls;
    for (const QJsonValue &image : images) {
        // Only non-empty string "src" values are kept, in image order.
        const QJsonValue src = json::member(image, QStringLiteral("src"));
        if (src.isString() && !src.toString().isEmpty())
            urls.append(src.toString());
    }
    return urls;
}

QString ObjProduct::getRelatedIDS() const
{
    // Only ids go into the request argument: anything else the list holds is left out.
    QStringList ids;
    for (const QJsonValue &v : related_ids) {
        // Values that are neither numbers nor strings are skipped, and ids of 0 or below are
        // dropped: [12, null, 0, 5] gives "[12,5]", and an empty list gives "[]".
        if (!v.isDouble() && !v.isString())
            continue;
        const qint64 relatedId = json::toInt64(v);
        if (relatedId > 0)
            ids.append(QString::number(relatedId));
    }
    return QStringLiteral("[%1]").arg(ids.join(u','));
}

QString ObjProduct::getURL() const
{
    // The share address is LInkMaker's product link for the id.
    return LInkMaker().getProductLink(id);
}
