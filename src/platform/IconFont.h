#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

namespace platform {

// The icon font (FontAwesome 4.7, family "FontAwesome") and its glyphs by name, such as
// "fa-search" or "fa-shopping-cart".
class IconFont final
{
public:
    IconFont() = delete;

    static inline const QString Family = QStringLiteral("FontAwesome");

    // The glyph of the name as a one-character text; the empty text (and one log line) for a
    // name the font does not have.
    [[nodiscard]] static QString glyph(const QString &name);
    [[nodiscard]] static bool hasGlyph(const QString &name);
    // The icon font at a point size.
    [[nodiscard]] static QFont font(int pointSize);
    // The glyph of the name drawn in the colour into a square picture of that side.
    [[nodiscard]] static QPixmap picture(const QString &name, int side, const QColor &color);
    // True when the font is installed (one log line the first time it is missing).
    [[nodiscard]] static bool isAvailable();
};

} // namespace platform
