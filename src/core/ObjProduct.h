#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One product as the shop sends it: an element of a reply's "products" list, a product embedded
// in a main-page block, or one variation of a variable product. The object keeps the record's
// values as they were read; everything derived from them (display prices, stock, variations)
// is computed again on every call, with the settings of that moment. Screens change the basket
// for a product through BasketRules and its favourites through Favourites.
class ObjProduct final
{
public:
    ObjProduct() = default;

    // Reads the product record. Nothing in it is trusted: a member of the wrong kind reads as
    // the empty text, 0, false or an empty list; JSON null reads as a missing member.
    [[nodiscard]] static ObjProduct initWithDic(const QJsonValue &dic);

    // ---- The record ----
    QString title;
    int id = 0;   // for a variation: the variation id
    QString type; // "variable": a product bought as one of its variations
    QString status;
    bool downloadable = false;
    QString permalink;
    QString sku;
    bool on_sale = false;
    QString price; // whole number in the shop's currency, as a text
    QString regular_price;
    QString sale_price;
    QString price_html;
    bool managing_stock = false;
    qint64 stock_quantity = 0;
    bool in_stock = false;
    QJsonValue purchaseable = QJsonValue(QJsonValue::Undefined); // only its presence counts
    QJsonValue dimensions = QJsonValue(QJsonValue::Undefined);
    QString descriptions;      // HTML
    QString short_description; // HTML
    QJsonValue reviews_allowed = QJsonValue(QJsonValue::Undefined);
    QJsonArray related_ids;
    QJsonArray categories;               // category names
    QJsonArray images;                   // objects with "src"
    QJsonArray downloads;                // objects with "name" and "file"
    std::optional<QString> featured_src; // none when the record has no "featured_src"
    QJsonArray attributes;
    QJsonArray variations; // full product records
    QJsonValue parent = QJsonValue(QJsonValue::Undefined);
    bool sold_individually = false;
    QString store; // the vendor's shop

    [[nodiscard]] bool isVariable() const { return type == QLatin1String("variable"); }

    // ---- Prices ----

    // The price to show (Formatting::productPrice): "1,500,000 تومان", or "90,000 - 120,000
    // تومان" for a variable product whose variations differ in price. The empty text when the
    // product has no price.
    [[nodiscard]] QString getPrice() const;
    // The regular and the sale price to show while the product is on sale; for a variable
    // product those of its first variation on sale. The empty text when there is none.
    [[nodiscard]] QString getRegularPrice() const;
    [[nodiscard]] QString getSalePrice() const;
    // Lowest variation price of at least 1; -1 when no variation has one.
    [[nodiscard]] qint64 getMinVaritionPrice() const;
    // Highest variation price; 0 when no variation price is above 0.
    [[nodiscard]] qint64 getMaxVaritionPrice() const;
    // "regular_price" and "sale_price" of the first variation on sale; empty when none is.
    [[nodiscard]] QString getOnSelVaritionRegPrice() const;
    [[nodiscard]] QString getOnSelVaritionSalePrice() const;
    // The price of a variation; the product's own price when no variation has the id.
    [[nodiscard]] qint64 getVariationPrice(int variationId) const;
    // The product is sold at call for price: its price is the shop's call-for-price marker.
    [[nodiscard]] bool Call2PriceEnabled() const;

    // ---- Stock ----

    // That many units can be had. A count of 0 or less passes whenever the product is in stock.
    [[nodiscard]] bool checkMojodi(qint64 count) const;
    // The product page shows its add-to-basket button.
    [[nodiscard]] bool showAddBasket() const;

    // ---- Variations ----

    [[nodiscard]] QList<ObjProduct> getVariations() const;
    // The first variation with this id; none for 0 or an id no variation has.
    [[nodiscard]] std::optional<ObjProduct> getVariation(int variationId) const;
    // The attributes that tell the variations apart, in order.
    [[nodiscard]] QJsonArray getVariationsProperty() const;
    // Sent to a variation: it matches every {"slug", "selected"} pair of the chooser's
    // selection (slugs and options compared ignoring letter case; an empty option of the
    // variation accepts any choice). An empty selection matches.
    [[nodiscard]] bool checkProperty(const QJsonArray &selection) const;
    // "name1:option1|name2:option2|" for a variation, options decoded; empty when the product
    // has no such variation.
    [[nodiscard]] QString getStringProperty(int variationId) const;

    // ---- Pictures, related products, sharing ----

    // "featured_src", or the shop's default product picture when that is empty; the empty
    // text when the record has no "featured_src".
    [[nodiscard]] QString getFeaturedPic() const;
    [[nodiscard]] QStringList getPicsUrl() const;
    // "[12,40,7]": the argument of the products-by-id request.
    [[nodiscard]] QString getRelatedIDS() const;
    [[nodiscard]] QString getURL() const;

private:
    [[nodiscard]] std::optional<QJsonObject> firstVariationOnSale() const;
};
