/*
 * Reads three values from the platform's build settings through the json helpers.
 */
#include "BuildInfo.h"

#include "Json.h"

#include <platform/BuildSettings.h>

namespace buildinfo {

bool isPreviewBuild()
{
    return json::toBool(platform::BuildSettings::current().value(QStringLiteral("TEST_MODE")));
}

QString shopAddress()
{
    QString address =
        json::toText(platform::BuildSettings::current().value(QStringLiteral("SHOP_URL")));
    // Every trailing slash goes, so an address ending in "//" loses both.
    while (address.endsWith(u'/'))
        address.chop(1);
    return address;
}

QString appName()
{
    return json::toText(platform::BuildSettings::current().value(QStringLiteral("CFBundleName")));
}

} // namespace buildinfo
