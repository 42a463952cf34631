#include "TextMetrics.h"

#include <QCache>
#include <QFontInfo>
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace platform::TextMetrics {

namespace {

// Advances kept at most (a few screens of cells with a handful of labels each).
constexpr int kAdvancesKept = 4096;

} // namespace

LineInk lineInk(const QFont &font)
{
    static QHash<QString, LineInk> known;
    const QString key = font.key();
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    QRectF ink = QFontMetricsF(font).tightBoundingRect(QStringLiteral("آلگپژی۱۲"));
    // Latin letters come from a fallback face in the Persian faces: their ink is measured once
    // per face, at the application's text size (a size whose fallback font the screens load
    // anyway), and scaled to the others, so that each size of a face does not load a font of
    // the fallback face too.
    // A font sized in pixels is scaled by its pixels, apart from the same face sized in points.
    static QHash<QString, QRectF> latinPerUnit;
    QFont face = font;
    const bool inPixels = font.pointSizeF() <= 0;
    const qreal size = inPixels ? std::max(1, font.pixelSize()) : font.pointSizeF();
    if (inPixels)
        face.setPixelSize(1);
    else
        face.setPointSizeF(1);
    auto latin = latinPerUnit.constFind(face.key());
    if (latin == latinPerUnit.cend()) {
        const QFont text = QGuiApplication::font();
        const qreal reference = inPixels ? std::max(1, QFontInfo(text).pixelSize())
                                         : std::max<qreal>(1, text.pointSizeF());
        QFont sample = font;
        if (inPixels)
            sample.setPixelSize(int(reference));
        else
            sample.setPointSizeF(reference);
        const QRectF measured = QFontMetricsF(sample).tightBoundingRect(QStringLiteral("Agjpy"));
        latin = latinPerUnit.insert(
            face.key(), QRectF(measured.topLeft() / reference, measured.size() / reference));
    }
    ink.setTop(std::min(ink.top(), std::floor(latin->top() * size)));
    ink.setBottom(std::max(ink.bottom(), std::ceil(latin->bottom() * size)));
    const LineInk made{ink.top(), ink.bottom()};
    known.insert(key, made);
    return made;
}

qreal advance(const QFont &font, const QString &text)
{
    static QCache<QString, qreal> known(kAdvancesKept);
    const QString key = font.key() + QLatin1Char('\n') + text;
    if (const qreal *width = known.object(key))
        return *width;
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    known.insert(key, new qreal(width));
    return width;
}

} // namespace platform::TextMetrics
