/*
 * Makes the bar button that opens a page in the system browser, and decides which addresses may be
 * opened. make captures the address getter, so the address is read at tap time and passed to open.
 * open accepts it only if isWebAddress does, and then hands the trimmed address to SystemOpener.
 */
#include "BrowserButton.h"

#include <core/AppSetting.h>
#include <core/Helper.h>

#include <platform/BarButtonItem.h>
#include <platform/Log.h>
#include <platform/SystemOpener.h>

#include <QUrl>

platform::BarButtonItem *BrowserButton::make(std::function<QString()> address, QObject *parent)
{
    auto *item = new platform::BarButtonItem(
        QString(), [address = std::move(address)] { open(address()); }, parent);
    item->setObjectName(QStringLiteral("btnBrowser"));
    Helper::setBarButtonStyle(item, QStringLiteral("fa-safari"), 24,
                              AppSetting().getColor(ColorKey::GeneralActionBarText));
    return item;
}

bool BrowserButton::open(const QString &address)
{
    if (!isWebAddress(address)) {
        platform::Log::write(
            QStringLiteral("Browser: refused to open \"%1\" (only http and https)").arg(address));
        return false;
    }
    // Trimmed as in isWebAddress, so the address opened is the one that was checked.
    return platform::SystemOpener::open(address.trimmed());
}

bool BrowserButton::isWebAddress(const QString &address)
{
    const QUrl url(address.trimmed());
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
