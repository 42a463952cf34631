#pragma once

#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

// Moving the app to another shop. What belongs to the shop the app leaves goes with the move:
// the basket, the favourites (their product numbers name other products, or none, in another
// shop), the settings document ("N/A") and the login (the customer record is removed and
// "has_login" reads "N/A"). The preferences that name the new shop are written in the same
// change, so a crash in the middle never leaves one shop's basket or login with another shop's
// address. The customer meta, the user name and the password stay stored.
class ShopChange final
{
public:
    ShopChange() = delete;

    // Clears the previous shop's state and writes the given preferences, all at once.
    static void moveTo(const QList<QPair<QString, QJsonValue>> &newShopKeys);

    // A shop's address as the base of every request: http or https with a host, blanks and
    // trailing "/" taken off; the empty text when the text is no such address.
    [[nodiscard]] static QString shopAddress(QString text);
};
