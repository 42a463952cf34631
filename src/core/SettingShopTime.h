#pragma once

#include "GetData.h"

class ObjProduct;

// The shop-times module: the shop stops the sale of whole categories outside their selling
// hours. The server decides which categories are closed; the app keeps its latest verdict (the
// category schedule, preference "shop_time") and refuses products of a closed category.
//
// Schedule document: {"product_categories": [{"name": "Pizza", "is_schedule": 1}, ...]};
// "is_schedule" 1 (number or text) means the category may be bought now, anything else that it
// may not. Categories that are not listed are always open.
class SettingShopTime final : public GetDataDelegate
{
public:
    // Fetches the schedule and stores the reply when it arrives and is a JSON object. Fire and
    // forget: a store object made for the request stays alive until its reply; a failure or a
    // reply of another kind leaves the stored schedule as it was (the request object has
    // already shown its connection notice).
    static void update();

    // False when one of the product's categories is listed as closed. Nothing stored, or a
    // document without a list, allows every product.
    [[nodiscard]] bool isValidTime(const ObjProduct &product) const;

    void onCompleteData(const QByteArray &data, const std::optional<QString> &str_data) override;
    void onError(int code) override;

    static inline const QString PreferenceKey = QStringLiteral("shop_time");
};
