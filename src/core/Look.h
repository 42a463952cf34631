#pragma once

#include <QString>
#include <QStringList>

class QColor;
class QFont;
class QImage;
class QRect;
class QWidget;
namespace platform {
class ViewController;
} // namespace platform

// The app's look from the shop settings: the app font, the bars' colours, and the pictures a
// screen is about to show. Toasts (Toasts.h) take the app font from here.
class Look final
{
public:
    Look() = delete;

    // The app font name by "DEFAULT_FONT_APP": 1 "WebYekan", 2 "BKoodakBold",
    // 3 "2--TrafficBold", 4 "Nazanin", anything else "IRANSansMobileFaNum-Light".
    [[nodiscard]] static QString getSelectedFont();
    // The app font at a point size (drawn with the installed face that platform::Fonts maps
    // the name to).
    [[nodiscard]] static QFont getFont(int size);
    // Gives every label, text view, button and text field of the widget tree, the widget itself
    // included, the app font at the size (depth first); other widgets keep their fonts.
    static void setAllFonts(QWidget *view, int size);
    // The same with a font of the caller's.
    static void setAllFonts(QWidget *view, const QFont &font);
    // The bar of the screen's navigation controller: background "COLOR_GENERAL_ACTIONBAR_BG",
    // items and title "COLOR_GENERAL_ACTIONBAR_TXT", title in the app font at 15.
    static void setNavigationStyle(platform::ViewController *vc);
    // The bar of the screen's tab bar controller: background "COLOR_GENERAL_TABBAR_BG" (as an
    // image of the bar's size), selected tint "COLOR_GENERAL_TABBAR_SEL", unselected tint
    // "COLOR_GENERAL_TABBAR_TXT", item titles in the app font at 10.
    static void setTabBarStyle(platform::ViewController *vc);
    // An image of the rectangle's size at the screen's pixel ratio, filled with the colour (not
    // opaque: the colour's alpha stays). Null for an empty rectangle.
    [[nodiscard]] static QImage imageWithColor(const QColor &color, const QRect &bounds);
    // Starts loading the pictures into the image loader's caches; each address is
    // percent-escaped (legacy address escaping) first. Nothing is reported back.
    static void preloadImages(const QStringList &addresses);
};
