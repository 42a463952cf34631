/*
 * Reads the app's font choice and bar colours from the shop settings and applies them to widget
 * trees, navigation bars and tab bars. It also makes solid-colour images and starts picture
 * prefetches through the platform image loader. Every styling call reads the settings again, so it
 * reflects whatever is stored at that moment. The two bar stylers do nothing for a screen that the
 * matching controller does not hold.
 */
#include "Look.h"

#include "Json.h"
#include "LInkMaker.h"
#include "ShopSettings.h"

#include <platform/Fonts.h>
#include <platform/ImageLoader.h>
#include <platform/NavigationController.h>
#include <platform/TabBarController.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QUrl>

QString Look::getSelectedFont()
{
    // The setting is read as an integer, and any number outside 1 to 4 takes the default face.
    switch (json::toInt(ShopSettings::getValue(QStringLiteral("DEFAULT_FONT_APP")))) {
    case 1:
        return QStringLiteral("WebYekan");
    case 2:
        return QStringLiteral("BKoodakBold");
    case 3:
        return QStringLiteral("2--TrafficBold");
    case 4:
        return QStringLiteral("Nazanin");
    default:
        return QStringLiteral("IRANSansMobileFaNum-Light");
    }
}

QFont Look::getFont(int size)
{
    return platform::Fonts::font(getSelectedFont(), size);
}

void Look::setAllFonts(QWidget *view, int size)
{
    // A null widget is ignored rather than passed on to the platform fonts.
    if (view)
        platform::Fonts::applyToTree(view, getFont(size));
}

void Look::setAllFonts(QWidget *view, const QFont &font)
{
    if (view)
        platform::Fonts::applyToTree(view, font);
}

void Look::setNavigationStyle(platform::ViewController *vc)
{
    // A null screen, or one outside a navigation controller, leaves everything unstyled, and the
    // app font name for platform views is then not set either.
    platform::NavigationController *nav = vc ? vc->navigationController() : nullptr;
    if (!nav)
        return;
    const QColor text = ShopSettings::getColor(ColorKey::GeneralActionBarText);
    nav->setBarBackgroundColor(ShopSettings::getColor(ColorKey::GeneralActionBarBg));
    nav->setBarItemColor(text);
    nav->setBarTitleColor(text);
    nav->setBarTitleFont(getFont(15));
    // The platform's own views that no screen styles (the share sheet) use the app's face.
    platform::Fonts::setAppFontName(getSelectedFont());
}

void Look::setTabBarStyle(platform::ViewController *vc)
{
    platform::TabBarController *tabs = platform::tabBarController(vc);
    if (!tabs)
        return;
    platform::TabBar *bar = tabs->tabBar();
    const QColor background = ShopSettings::getColor(ColorKey::GeneralTabBarBg);
    bar->setBackgroundImage(imageWithColor(background, QRect(QPoint(0, 0), bar->size())));
    // The colour itself too, for a bar that has not been laid out yet (empty image).
    bar->setBackgroundColor(background);
    bar->setSelectedTintColor(ShopSettings::getColor(ColorKey::GeneralTabBarSelected));
    bar->setUnselectedTintColor(ShopSettings::getColor(ColorKey::GeneralTabBarText));
    const QFont titleFont = getFont(10);
    // Only the items of the screens the controller holds now get the title font; screens added
    // later keep their own.
    for (platform::ViewController *screen : tabs->viewControllers()) {
        if (platform::TabBarItem *item = tabs->tabBarItem(screen))
            item->setTitleFont(titleFont);
    }
}

QImage Look::imageWithColor(const QColor &color, const QRect &bounds)
{
    // Without an application object the ratio falls back to 1. The pixel size scales the logical
    // size, e.g. 375x49 at ratio 2 gives a 750x98 image, which the device pixel ratio set on it
    // draws back at 375x49.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const QSize pixels = (QSizeF(bounds.size()) * ratio).toSize();
    // A zero width or height, also after rounding, returns a null image instead of allocating one.
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(color);
    return image;
}

void Look::preloadImages(const QStringList &addresses)
{
    QList<QUrl> urls;
    urls.reserve(addresses.size());
    for (const QString &address : addresses)
        urls.append(LInkMaker::pictureUrl(address));
    // The whole list goes to the loader in one call, in the given order.
    platform::ImageLoader::instance().prefetch(urls);
}
