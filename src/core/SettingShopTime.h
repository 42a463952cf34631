#pragma once

#include "ShopTimeSchedule.h"

#include <QString>

class ObjProduct;

// The shop-times module: the shop stops the sale of whole categories outside their selling
// hours. The server decides which categories are closed; the app keeps its latest verdict (the
// category schedule, preference "shop_time", ShopTimeSchedule.h) and refuses products of a
// closed category.
class SettingShopTime final
{
public:
    // Fetches the schedule and stores the reply when it is a schedule (an object with its
    // list). Fire and forget: a failure or a reply of another kind leaves the stored schedule
    // as it was.
    static void update();

    // False when one of the product's categories is listed as closed. Nothing stored, or a
    // document without a list, allows every product.
    [[nodiscard]] bool isValidTime(const ObjProduct &product) const;

    static inline const QString &PreferenceKey = shoptime::PreferenceKey;
};
