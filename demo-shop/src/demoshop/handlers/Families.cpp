/*
 * Registers the endpoints of all thirteen handler families on one router, giving each family the
 * same router and shop.
 */
#include "Families.h"

namespace demoshop {

// Each call builds new per-family state, such as the form outbox and invite codes, so routers
// filled by separate calls do not share it.
void addAllHandlers(Router &router, Shop &shop)
{
    addSettingsHandlers(router, shop);
    addMediaHandlers(router, shop);
    addPageHandlers(router, shop);
    addProductHandlers(router, shop);
    addBlogHandlers(router, shop);
    addCategoryHandlers(router, shop);
    addReviewHandlers(router, shop);
    addAccountHandlers(router, shop);
    addOrderHandlers(router, shop);
    addPanelHandlers(router, shop);
    addWalletHandlers(router, shop);
    addInviteHandlers(router, shop);
    addFormHandlers(router, shop);
}

} // namespace demoshop
