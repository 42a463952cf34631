/*
 * Points the build settings at another shop. Each setting whose text starts with the current
 * "SHOP_URL" gets that prefix swapped: with "SHOP_URL" set to "A", a value of "A/api" becomes
 * address + "/api".
 */
#include "ShopAddress.h"

#include <platform/BuildSettings.h>

#include <QJsonObject>

namespace app {

void useShopAddress(const QString &address)
{
    QJsonObject settings = platform::BuildSettings::current().all();
    const QString configured = settings.value(QStringLiteral("SHOP_URL")).toString();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const QString value = it.value().toString();
        // An empty configured address would match every value, so in that case nothing is
        // rewritten.
        if (!configured.isEmpty() && value.startsWith(configured))
            it.value() = address + value.mid(configured.size());
    }
    settings.insert(QStringLiteral("SHOP_URL"), address);
    platform::BuildSettings::setCurrent(settings);
}

} // namespace app
