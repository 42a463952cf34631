#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace demoshop {

// A data file that does not describe a catalogue; the message names the file, the entry and
// the problem.
class CatalogueError final : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The shop's catalogue as the data folder describes it (products.json, categories.json,
// shop_time.json): categories, products with their attributes and variations, and the
// selling-hours verdict of some categories. Loaded once and never changed afterwards, so the
// handlers may read it from any thread. What a product record shows (the current price, the
// sale state, stock, pictures, the keys of attributes and options) is worked out here from
// the data and from the units that orders hold; nothing is taken from a request.
class Catalogue final
{
public:
    struct Category
    {
        int id = 0;
        int parent = 0; // 0 at the top level
        QString name;
        QString slug;
        QString description;
        QString image; // picture name under /media/
    };

    struct Attribute
    {
        QString name;
        QString slug; // as the product shows it; blanks and Persian letters allowed
        QStringList options;
        bool variation = false; // tells the variations apart
    };

    struct Variation
    {
        int id = 0;
        // Attribute slug -> option, for every attribute that tells variations apart; the empty
        // option accepts any option of that attribute.
        std::vector<std::pair<QString, QString>> options;
        qint64 regularPrice = 0;
        std::optional<qint64> salePrice;
        std::optional<qint64> stock; // counted stock; none: the shop does not count it
        bool inStock = true;         // for uncounted stock only
    };

    struct Product
    {
        int id = 0;
        QString title;
        QString sku;
        std::vector<int> categories; // category ids
        QString date;                // ISO date and time of publication
        qint64 views = 0;
        qint64 sales = 0; // sold before the demo shop's own orders
        qint64 regularPrice = 0;
        std::optional<qint64> salePrice;
        std::optional<qint64> stock;
        bool inStock = true;
        bool soldIndividually = false;
        int pictures = 1; // product-ID.jpg, product-ID-2.png, ...
        std::vector<int> related;
        QString store;
        QString shortDescription;
        QString description;
        QJsonObject dimensions;
        bool reviewsAllowed = true;
        QJsonArray downloads;
        std::vector<Attribute> attributes;
        std::vector<Variation> variations;
        bool hidden = false; // sold by id only (the wallet top-up), never listed or found
    };

    enum class SortKey { Date, Popularity, Selling, Price };

    struct SortOrder
    {
        SortKey key = SortKey::Date;
        bool ascending = false;

        // From the "orderby" and "order" arguments: "popularity" (views), "selling" (units
        // sold), "price" (lowest price ascending, highest price descending) or "date"; "ASC"
        // in any case ascends, anything else descends. No or an unknown key: newest first.
        [[nodiscard]] static SortOrder parse(std::string_view orderby, std::string_view order);
    };

    // Units that standing orders hold, by product id (products without variations) or by
    // variation id.
    using UnitsTaken = std::map<int, long long>;

    // Throws CatalogueError naming the first problem of the data.
    [[nodiscard]] static Catalogue
    fromJson(const QByteArray &products, const QByteArray &categories, const QByteArray &schedule);
    // The three files of a data folder; throws CatalogueError when one is missing or wrong.
    [[nodiscard]] static Catalogue load(const std::string &dataDir);

    [[nodiscard]] const std::vector<Product> &products() const { return m_products; }
    [[nodiscard]] const std::vector<Category> &categories() const { return m_categories; }
    [[nodiscard]] const Category *category(int id) const;
    // Any product by id, hidden ones too; nothing for an unknown id.
    [[nodiscard]] const Product *product(int id) const;
    // The category whose slug the text names: the slug itself, the slug with blanks for
    // dashes or in other letter case, or its percent-encoded form.
    [[nodiscard]] const Category *categoryBySlug(const QString &slug) const;

    // The products a customer can find, in data order.
    [[nodiscard]] std::vector<const Product *> listed() const;
    // The listed products of a category and of every category below it.
    [[nodiscard]] std::vector<const Product *> inCategory(const Category &category) const;
    // The listed products whose title or SKU holds every word of the phrase, ignoring letter
    // case and the Arabic forms of yeh and kaf. A phrase without words finds nothing.
    [[nodiscard]] std::vector<const Product *> search(const QString &phrase) const;
    // Stable order by the key, ties by ascending id.
    void sort(std::vector<const Product *> &products, SortOrder order,
              const UnitsTaken &taken) const;

    // The product record the storefront reads; "{{BASE}}" stands for the shop's address.
    [[nodiscard]] QJsonObject record(const Product &product, const UnitsTaken &taken) const;
    // {"product_categories": [...]}, every category with its picture and product count.
    [[nodiscard]] QJsonObject categoriesDocument() const;
    // {"product_categories": [{"name", "is_schedule"}, ...]}: the categories that have a
    // selling-hours verdict, by the names that product records use.
    [[nodiscard]] QJsonObject scheduleDocument() const;

    // How the shop keys an option: everything but ASCII letters, digits and "-_.~" is
    // percent-encoded as UTF-8 with lower-case hex ("مشکی" -> "%d9%85%d8%b4%da%a9%db%8c",
    // "۶ GB" -> "%db%b6%20GB"), so that removing the encoding gives the option back.
    [[nodiscard]] static QString optionKey(const QString &text);
    // How the shop keys an attribute (and compares category slugs): lower case, blanks as
    // dashes, then encoded as an option, escapes already there kept ("Hafeze Dakheli" ->
    // "hafeze-dakheli", "pa_%D8%B1" -> "pa_%d8%b1").
    [[nodiscard]] static QString slugKey(const QString &text);

private:
    Catalogue() = default;

    void readCategories(const QByteArray &text);
    void readProducts(const QByteArray &text);
    void linkRelatedProducts();
    void readSchedule(const QByteArray &text);

    [[nodiscard]] QJsonObject variationRecord(const Product &product, const Variation &variation,
                                              const UnitsTaken &taken) const;
    [[nodiscard]] QJsonArray categoryNames(const Product &product) const;
    [[nodiscard]] bool isBelow(int categoryId, int ancestorId) const;

    QString m_currency;
    std::vector<Category> m_categories;
    std::vector<Product> m_products;
    std::vector<std::pair<int, QJsonValue>> m_schedule; // category id -> verdict as given
};

} // namespace demoshop
