/*
 * Supplies the app's look and small helpers from the shop settings document: the chosen font face,
 * navigation-bar and tab-bar colours, toasts, input checks, image prefetching and price text.
 * Fonts come from one setting, "DEFAULT_FONT_APP", through getSelectedFont, so getFontName,
 * getFont, the bar styles and showToast all use the same face. The bar styles read colours through
 * getColor with ColorKey values and apply them to whichever platform controller owns the given
 * screen, returning early when there is none.
 */
#include "AppSetting.h"

#include "Helper.h"
#include "Json.h"
#include "LInkMaker.h"
#include "PriceText.h"

#include <platform/Fonts.h>
#include <platform/ImageLoader.h>
#include <platform/NavigationController.h>
#include <platform/TabBarController.h>

#include <QAbstractButton>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRect>
#include <QRegularExpression>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>

namespace {

// An empty text passes, since all_of holds over no characters; digits from other scripts fail.
bool onlyAsciiDigits(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString AppSetting::getSelectedFont() const
{
    // 1 to 4 pick a named face; any other number falls to the default face.
    switch (json::toInt(getValue(QStringLiteral("DEFAULT_FONT_APP")))) {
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

QString AppSetting::getFontName() const
{
    return getSelectedFont();
}

QFont AppSetting::getFont(int size) const
{
    // The face is shared with every other font helper here; only the point size differs per call.
    return platform::Fonts::font(getSelectedFont(), size);
}

void AppSetting::setAllFonts(QWidget *view, int size) const
{
    // A null view is ignored; otherwise the font is applied to the view's whole widget tree.
    if (view)
        platform::Fonts::applyToTree(view, getFont(size));
}

void AppSetting::setAllFonts(QWidget *view, const QFont &font)
{
    if (view)
        platform::Fonts::applyToTree(view, font);
}

void AppSetting::setNavigationStyle(platform::ViewController *vc) const
{
    // A screen outside a navigation controller gets no styling.
    platform::NavigationController *nav = vc ? vc->navigationController() : nullptr;
    if (!nav)
        return;
    const QColor text = getColor(ColorKey::GeneralActionBarText);
    nav->setBarBackgroundColor(getColor(ColorKey::GeneralActionBarBg));
    nav->setBarItemColor(text);
    nav->setBarTitleColor(text);
    // The bar title uses size 15; items and title share the action-bar text colour.
    nav->setBarTitleFont(getFont(15));
    // The platform's own views that no screen styles (the share sheet) use the app's face.
    platform::Fonts::setAppFontName(getSelectedFont());
}

void AppSetting::setTabBarStyle(platform::ViewController *vc) const
{
    platform::TabBarController *tabs = platform::tabBarController(vc);
    if (!tabs)
        return;
    platform::TabBar *bar = tabs->tabBar();
    const QColor background = getColor(ColorKey::GeneralTabBarBg);
    // The image is sized to the bar's current size, so a bar of zero size gets the empty image
    // imageWithColor returns.
    bar->setBackgroundImage(imageWithColor(background, QRect(QPoint(0, 0), bar->size())));
    // The colour itself too, for a bar that has not been laid out yet (empty image).
    bar->setBackgroundColor(background);
    bar->setSelectedTintColor(getColor(ColorKey::GeneralTabBarSelected));
    bar->setUnselectedTintColor(getColor(ColorKey::GeneralTabBarText));
    // Built once and applied to every tab; screens without a tab item are skipped.
    const QFont titleFont = getFont(10);
    for (platform::ViewController *screen : tabs->viewControllers()) {
        if (platform::TabBarItem *item = tabs->tabBarItem(screen))
            item->setTitleFont(titleFont);
    }
}

QImage AppSetting::imageWithColor(const QColor &color, const QRect &bounds) const
{
    // Without a running application the image is made at ratio 1.0.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // For example, bounds of 320×49 at ratio 2 give a 640×98 pixel image.
    const QSize pixels = (QSizeF(bounds.size()) * ratio).toSize();
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set, the image still draws at the bounds' logical size.
    image.setDevicePixelRatio(ratio);
    image.fill(color);
    return image;
}

void AppSetting::showToast(const QString &text)
{
    // A static method, so it builds its own AppSetting to read the colours and font.
    const AppSetting apps;
    Helper::showToast(text, apps.getColor(ColorKey::GeneralActionBarText), apps.getFont(12),
                      apps.getColor(ColorKey::GeneralActionBarBg), false);
}

bool AppSetting::IsValidEmail(const QString &text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("^.+@([A-Za-z0-9-]+\\.)+[A-Za-z]{2}[A-Za-z]*$")));
    return pattern.match(text).hasMatch();
}

bool AppSetting::IsValidPostCode(const QString &text)
{
    return onlyAsciiDigits(text);
}

bool AppSetting::IsValidPhone(const QString &text)
{
    // Exactly 11 ASCII digits, such as "12345678901"; 10 or 12 digits, or any sign or space, fail.
    return text.size() == 11 && onlyAsciiDigits(text);
}

void AppSetting::preloadImages(const QStringList &addresses) const
{
    QList<QUrl> urls;
    // One URL per address, in the same order, handed to the shared loader in a single prefetch.
    urls.reserve(addresses.size());
    for (const QString &address : addresses)
        urls.append(LInkMaker::pictureUrl(address));
    platform::ImageLoader::instance().prefetch(urls);
}

QString AppSetting::priceFormator(const QString &price)
{
    QString text = price;
    // Every ".00" is taken out, not only a trailing one, and then every double quote.
    text.remove(QStringLiteral(".00"));
    text.remove(u'"');
    const QString unit = AppSetting().getValueText(QStringLiteral("DEFAULT_UNIT_APP"));
    // The unit comes from "DEFAULT_UNIT_APP" and follows the grouped number after one space.
    return QStringLiteral("%1 %2").arg(groupThousands(text), unit);
}

QString AppSetting::priceSeperatorInt(qint64 value) const
{
    return groupThousands(QString::number(value));
}

QJsonValue AppSetting::getDefaultPrdPic() const
{
    return getValue(QStringLiteral("default_product_images"));
}

QJsonValue AppSetting::getCall2Price() const
{
    return getValue(QStringLiteral("calltoprice_price"));
}

QJsonValue AppSetting::getCall2PriceTell() const
{
    return getValue(QStringLiteral("calltoprice_tell"));
}
