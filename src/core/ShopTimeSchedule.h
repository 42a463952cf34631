#pragma once

#include <QJsonArray>
#include <QString>

// The category schedule of the shop-times module as stored (preference "shop_time"), read by
// the product model's basket rules and by SettingShopTime, which fetches it.
//
// Schedule document: {"product_categories": [{"name": "Pizza", "is_schedule": 1}, ...]};
// "is_schedule" 1 (number or text) means the category may be bought now, anything else that it
// may not. Categories that are not listed are always open.
namespace shoptime {

inline const QString PreferenceKey = QStringLiteral("shop_time");
inline const QString ListKey = QStringLiteral("product_categories");

// False when one of the category names is listed as closed. Nothing stored, or a document
// without a list, leaves every category open.
[[nodiscard]] bool categoriesOpen(const QJsonArray &categories);

} // namespace shoptime
