#pragma once

#include <QJsonArray>

// The products the customer has marked as favourites: the product ids under preference
// "faved-prd", in the order they were marked.
class Favourites final
{
public:
    Favourites() = delete;

    // Appends the id, even when it is already there.
    static void Fav(int productId);
    // Removes every copy of the id.
    static void RemoveFav(int productId);
    [[nodiscard]] static bool isFaved(int productId);
    // The stored ids, as they are (the favourites list opens with them).
    [[nodiscard]] static QJsonArray ids();
};
