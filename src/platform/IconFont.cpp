/*
 * Looks up icon glyphs by name in a compiled-in table with a binary search, and builds from them
 * the icon font, one-character texts and square pictures. Whether the font is installed is checked
 * once per process and then kept.
 */
#include "IconFont.h"

#include "Log.h"

#include <QFontDatabase>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <string_view>

namespace platform {

namespace {

struct NamedGlyph
{
    std::string_view name;
    char16_t code;
};

// Sorted by name (byte order); made by resources/make-icon-font-names.sh.
constexpr NamedGlyph kGlyphs[] = {
#include "../../resources/icon-font-names.inc"
};

const NamedGlyph *find(const QString &name)
{
    const QByteArray key = name.toLatin1();
    const std::string_view wanted(key.constData(), size_t(key.size()));
    const auto it = std::lower_bound(
        std::begin(kGlyphs), std::end(kGlyphs), wanted,
        [](const NamedGlyph &entry, std::string_view value) { return entry.name < value; });
    // lower_bound gives the first entry not below the name, so only an exact match counts:
    // "fa-sea" finds nothing even when "fa-search" follows it.
    if (it == std::end(kGlyphs) || it->name != wanted)
        return nullptr;
    return &*it;
}

} // namespace

QString IconFont::glyph(const QString &name)
{
    const NamedGlyph *found = find(name);
    if (!found) {
        Log::write(QStringLiteral("IconFont: no glyph named '%1'").arg(name));
        return {};
    }
    return QString(QChar(found->code));
}

bool IconFont::hasGlyph(const QString &name)
{
    return find(name) != nullptr;
}

QFont IconFont::font(int pointSize)
{
    QFont font(Family);
    // A size of zero or less is raised to 1.
    font.setPointSize(pointSize > 0 ? pointSize : 1);
    return font;
}

QPixmap IconFont::picture(const QString &name, int side, const QColor &color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(color);
    // The glyph takes three quarters of the side, so a side of 32 uses point size 24. An unknown
    // name draws the empty text, which leaves the picture transparent and logs one line.
    painter.setFont(font(side * 3 / 4));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, glyph(name));
    painter.end();
    return pixmap;
}

bool IconFont::isAvailable()
{
    // The function-local static runs the check once, so the missing-font line is logged at most
    // once.
    static const bool available = [] {
        const bool found = QFontDatabase::families().contains(Family);
        if (!found)
            Log::write(QStringLiteral("IconFont: the font \"%1\" is not installed "
                                      "(package fonts-font-awesome)")
                           .arg(Family));
        return found;
    }();
    return available;
}

} // namespace platform
