// The shop settings document: colours, switches, provinces, slides, main page, menus,
// wallet and invite texts, all in one JSON document.
#include "Families.h"

#include "demoshop/Router.h"
#include "demoshop/Shop.h"

namespace demoshop {

void addSettingsHandlers(Router &router, Shop &shop)
{
    router.add("GET_setting", [&shop](const ShopRequest &) {
        auto document = shop.settingsDocument();
        if (!document)
            return Reply::error(500, "settings document missing");
        return Reply::json(std::move(*document));
    });
}

} // namespace demoshop
