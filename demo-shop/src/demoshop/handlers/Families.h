#pragma once

namespace demoshop {

class Router;
class Shop;

// Every handler family registers its endpoints here. To add a family: write
// handlers/<Family>Handlers.{h,cpp} with add<Family>Handlers(Router &, Shop &) and call it
// from addAllHandlers().
void addAllHandlers(Router &router, Shop &shop);

void addSettingsHandlers(Router &router, Shop &shop);
void addMediaHandlers(Router &router, Shop &shop);
void addPageHandlers(Router &router, Shop &shop);
void addProductHandlers(Router &router, Shop &shop);
void addBlogHandlers(Router &router, Shop &shop);
void addCategoryHandlers(Router &router, Shop &shop);
void addReviewHandlers(Router &router, Shop &shop);
void addAccountHandlers(Router &router, Shop &shop);
void addOrderHandlers(Router &router, Shop &shop);
void addPanelHandlers(Router &router, Shop &shop);
void addWalletHandlers(Router &router, Shop &shop);
void addInviteHandlers(Router &router, Shop &shop);
void addFormHandlers(Router &router, Shop &shop);

} // namespace demoshop
