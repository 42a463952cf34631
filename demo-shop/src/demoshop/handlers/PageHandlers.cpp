// Plain shop pages ("/?page_id=2"), the kind of address that menu items and banners open in
// the in-app web page. Pages live in <data>/pages/<id>.html.
#include "Families.h"

#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <algorithm>
#include <cctype>

namespace demoshop {

void addPageHandlers(Router &router, Shop &shop)
{
    router.add("page_id", [&shop](const ShopRequest &request) {
        const std::string id = request.query.value("page_id");
        const bool digits = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        });
        auto page = digits ? shop.readDataFile("pages/" + id + ".html") : std::nullopt;
        if (!page) {
            Reply missing = Reply::content("<html><body><h1>404</h1></body></html>",
                                           "text/html; charset=utf-8");
            missing.status = 404;
            return missing;
        }
        return Reply::content(std::move(*page), "text/html; charset=utf-8");
    });
}

} // namespace demoshop
