// The maker's panel addresses of a preview build.
#include "LInkMaker.h"

#include "Json.h"

#include <platform/BuildSettings.h>

namespace {
// Reads PANEL_URL from the build settings with json::toText, so a value that is not text reads as
// empty. Every trailing slash is chopped, so "h//" becomes "h" and each path below adds exactly
// one slash.
QString panelAddress()
{
    QString host =
        json::toText(platform::BuildSettings::current().value(QStringLiteral("PANEL_URL")));
    while (host.endsWith(u'/'))
        host.chop(1);
    return host;
}
} // namespace

QString LInkMaker::getDemoApps() const
{
    return panelAddress() + QStringLiteral("/panel/api/get_ios_demo");
}

QString LInkMaker::getTestUrl() const
{
    return panelAddress() + QStringLiteral("/panel/api/geturl");
}

QString LInkMaker::getTestParms(const QString &email, const QString &appKey) const
{
    // Only the values are escaped; the "=" and "&" between them stay as separators.
    return QStringLiteral("email=%1&app_key=%2")
        .arg(escape(email, Escaping::QueryValue), escape(appKey, Escaping::QueryValue));
}
