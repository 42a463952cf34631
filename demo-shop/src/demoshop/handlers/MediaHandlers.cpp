// Pictures: /media/<name>.png from the media folder.
#include "Families.h"

#include "demoshop/Router.h"
#include "demoshop/Shop.h"

#include <algorithm>
#include <cctype>

namespace demoshop {

namespace {

bool isSafeName(const std::string &name)
{
    if (name.empty() || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
}

std::string contentTypeOf(const std::string &name)
{
    auto endsWith = [&name](const std::string &suffix) {
        return name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith(".png"))
        return "image/png";
    if (endsWith(".jpg") || endsWith(".jpeg"))
        return "image/jpeg";
    return "application/octet-stream";
}

} // namespace

void addMediaHandlers(Router &router, Shop &shop)
{
    router.addPrefix("/media/", [&shop](const ShopRequest &request) {
        const std::string name = request.path.substr(std::string("/media/").size());
        if (!isSafeName(name))
            return Reply::error(404, "no such picture");
        auto bytes = readFile(shop.options().mediaDir + "/" + name);
        if (!bytes)
            return Reply::error(404, "no such picture");
        return Reply::content(std::move(*bytes), contentTypeOf(name));
    });
}

} // namespace demoshop
