#include "Families.h"

namespace demoshop {

void addAllHandlers(Router &router, Shop &shop)
{
    addSettingsHandlers(router, shop);
    addMediaHandlers(router, shop);
    addPageHandlers(router, shop);
    addProductHandlers(router, shop);
    addOrderHandlers(router, shop);
}

} // namespace demoshop
