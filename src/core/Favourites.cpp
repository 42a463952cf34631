/*
 * Keeps the favourite product ids as one JSON array in the preferences. Every call reads the whole
 * array through ids(), and each change writes back a whole new array, so nothing is held between
 * calls.
 */
#include "Favourites.h"

#include "Json.h"
#include "PrefSetting.h"

#include <algorithm>

namespace {
const QString kFavouritesKey = QStringLiteral("faved-prd");
} // namespace

void Favourites::Fav(int productId)
{
    QJsonArray favourites = ids();
    favourites.append(productId);
    PrefSetting().WriteArrKey(kFavouritesKey, favourites);
}

void Favourites::RemoveFav(int productId)
{
    QJsonArray kept;
    for (const QJsonValue &v : ids()) {
        // Ids are compared as integers, so a stored "12" text matches 12.
        if (json::toInt64(v) != productId)
            kept.append(v);
    }
    PrefSetting().WriteArrKey(kFavouritesKey, kept);
}

bool Favourites::isFaved(int productId)
{
    const QJsonArray favourites = ids();
    return std::any_of(favourites.begin(), favourites.end(),
                       [productId](const QJsonValue &v) { return json::toInt64(v) == productId; });
}

QJsonArray Favourites::ids()
{
    return PrefSetting().ReadArrKey(kFavouritesKey);
}
