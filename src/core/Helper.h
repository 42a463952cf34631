#pragma once

#include <QColor>
#include <QString>

class QWidget;
namespace platform {
class BarButtonItem;
} // namespace platform

// Class-method utilities shared by the app core and the screens.
class Helper final
{
public:
    Helper() = delete;

    // The MD5 digest of the text's UTF-8 bytes as 32 lower-case hex digits.
    [[nodiscard]] static QString md5(const QString &text);
    // The standard Base64 text (with padding, no line breaks) of the text's UTF-8 bytes.
    [[nodiscard]] static QString encodeStringTo64(const QString &text);
    // The colour of a text "#" followed by hex digits (opaque black for anything unreadable).
    [[nodiscard]] static QColor getColor(const QString &hex);
    // The Persian-calendar text (DVDateConverter) of a date text "yyyy-MM-dd HH:mm:ss" read in
    // the device's time zone; the empty text when the text does not fit the pattern.
    [[nodiscard]] static QString FullTimeToShamsi(const QString &dateText);

    // ---- User interface utilities (HelperUi.cpp) ----
    // An icon-font bar button: the glyph of the icon name ("fa-search") in the icon font at the
    // size, drawn in the colour.
    static void setBarButtonStyle(platform::BarButtonItem *item, const QString &icon, int size,
                                  const QColor &color);
    // A text bar button (such as the basket count badge): the text in the app font at the size,
    // drawn in the colour.
    static void setBarButtonStyleText(platform::BarButtonItem *item, const QString &text, int size,
                                      const QColor &color);
    // The basket count of a bar: the count item gets the number of lines as its text (empty for
    // none) in the app font at 12, stays hidden, and the basket item shows that text as a
    // bubble on its glyph.
    static void setBasketBadge(platform::BarButtonItem *basket, platform::BarButtonItem *count,
                               qsizetype lines, const QColor &color);
    // Makes the widget round: corners of half its height, its content clipped to the rounded
    // shape, kept so whenever the widget is resized.
    static void View2Circlue(QWidget *view);
};
