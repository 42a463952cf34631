// The catalogue: product lists (all products, a category, a search, products by id) and the
// selling-hours verdict of categories.
//
//   /?velmora_product_all&count=N&page=P[&orderby=K&order=D]
//   /?velmora_product_cat&count=N&page=P&cat=SLUG[&orderby=K&order=D]
//       (a POST may carry the product filter as its body: CategoryHandlers.h)
//   /?velmora_product_search&search_word=WORDS
//   /?velmora_related&ids=[ID,ID,...]
//   /dravik/time_category
//
// Lists answer {"products": [record, ...]}; records, prices and stock come from the catalogue
// and the orders in the database, never from the request.
#include "CategoryHandlers.h"
#include "Families.h"

#include "demoshop/Catalogue.h"
#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cctype>
#include <functional>
#include <limits>
#include <string_view>

namespace demoshop {

namespace {

using Products = std::vector<const Catalogue::Product *>;

constexpr long long DefaultPageSize = 10;
constexpr long long MaxPageSize = 100;

// A whole number read the way PHP's intval reads a text: leading blanks, a sign and the
// digits that follow; no digits give 0. Clamped to the range of a 32-bit integer.
long long wholeNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        negative = text[at++] == '-';
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value =
            std::min<long long>(value * 10 + (text[at] - '0'), std::numeric_limits<int>::max());
    }
    return negative ? -value : value;
}

QString argumentText(const ShopRequest &request, std::string_view key)
{
    return QString::fromStdString(request.argument(key));
}

Reply productsReply(const Catalogue &catalogue, const Products &products,
                    const Catalogue::UnitsTaken &taken)
{
    QJsonArray records;
    for (const Catalogue::Product *product : products)
        records.append(catalogue.record(*product, taken));
    return Reply::json(QJsonDocument(QJsonObject{{QStringLiteral("products"), records}}));
}

// Sorts by "orderby" and "order" and cuts out page "page" of "count" products (pages count
// from 1; a page past the end is empty).
Reply pagedList(const ShopRequest &request, Shop &shop, const Catalogue &catalogue,
                Products products)
{
    long long count = wholeNumber(request.argument("count"));
    if (count <= 0)
        count = DefaultPageSize;
    count = std::min(count, MaxPageSize);
    const long long page = std::max(1LL, wholeNumber(request.argument("page")));

    const Catalogue::UnitsTaken taken = shop.database().unitsTaken();
    catalogue.sort(
        products,
        Catalogue::SortOrder::parse(request.argument("orderby"), request.argument("order")),
        taken);
    const auto size = static_cast<long long>(products.size());
    const long long first = std::min(size, (page - 1) * count);
    const long long last = std::min(size, first + count);
    return productsReply(catalogue, Products(products.begin() + first, products.begin() + last),
                         taken);
}

// The ids of "[12,40,12]" (or "12,40,12"), in order, repeats kept.
std::vector<int> idList(const std::string &text)
{
    std::vector<int> ids;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        std::string part = text.substr(start, comma - start);
        part.erase(
            std::remove_if(part.begin(), part.end(), [](char c) { return c == '[' || c == ']'; }),
            part.end());
        if (const long long id = wholeNumber(part); id > 0)
            ids.push_back(int(id));
        start = comma + 1;
    }
    return ids;
}

// Runs the handler with the catalogue, or answers 500 when the data folder has none.
Router::Handler withCatalogue(Shop &shop,
                              std::function<Reply(const ShopRequest &, const Catalogue &)> handler)
{
    return [&shop, handler = std::move(handler)](const ShopRequest &request) {
        const Catalogue *catalogue = shop.catalogue();
        if (!catalogue)
            return Reply::error(500, "no catalogue: " + shop.catalogueError());
        return handler(request, *catalogue);
    };
}

} // namespace

void addProductHandlers(Router &router, Shop &shop)
{
    router.add("velmora_product_all",
               withCatalogue(shop, [&shop](const ShopRequest &request, const Catalogue &c) {
                   return pagedList(request, shop, c, c.listed());
               }));

    router.add("velmora_product_cat",
               withCatalogue(shop, [&shop](const ShopRequest &request, const Catalogue &c) {
                   const Catalogue::Category *category =
                       c.categoryBySlug(argumentText(request, "cat"));
                   Products products = category ? c.inCategory(*category) : Products();
                   if (request.method == "POST") {
                       if (auto error = applyProductFilter(request, shop, c, category, products))
                           return Reply::error(400, *error);
                   }
                   return pagedList(request, shop, c, std::move(products));
               }));

    router.add("velmora_product_search",
               withCatalogue(shop, [&shop](const ShopRequest &request, const Catalogue &c) {
                   const Catalogue::UnitsTaken taken = shop.database().unitsTaken();
                   Products found = c.search(argumentText(request, "search_word"));
                   c.sort(found, Catalogue::SortOrder(), taken);
                   return productsReply(c, found, taken);
               }));

    // One product per id, in the order asked, a repeated id answered again; unknown ids are
    // left out. Hidden products (the wallet top-up) are found here.
    router.add("velmora_related",
               withCatalogue(shop, [&shop](const ShopRequest &request, const Catalogue &c) {
                   Products products;
                   for (int id : idList(request.argument("ids"))) {
                       if (const Catalogue::Product *product = c.product(id))
                           products.push_back(product);
                   }
                   return productsReply(c, products, shop.database().unitsTaken());
               }));

    router.add("/dravik/time_category",
               withCatalogue(shop, [](const ShopRequest &, const Catalogue &c) {
                   return Reply::json(QJsonDocument(c.scheduleDocument()));
               }));
}

} // namespace demoshop
