#pragma once

#include "demoshop/Catalogue.h"

#include <optional>
#include <string>
#include <vector>

namespace demoshop {

class Shop;
struct ShopRequest;

// The product filter of a category list: the "in" argument of a POST to the category address,
// {"filter": [feature, ...], "exist": "true" | "false"}, each feature a copy of one that
// /dravik/category_feature/ offers for the category, its "options" cut down to the chosen ones.
// Keeps the products that match every feature (any of its chosen options) and, with "exist"
// "true", are in stock. A request without "in" keeps every product; a filter that names a
// feature or option the category does not offer, or changes one, gives the error message.
[[nodiscard]] std::optional<std::string>
applyProductFilter(const ShopRequest &request, Shop &shop, const Catalogue &catalogue,
                   const Catalogue::Category *category,
                   std::vector<const Catalogue::Product *> &products);

} // namespace demoshop
