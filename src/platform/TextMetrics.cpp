#include "TextMetrics.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHash>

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
    const QRectF ink = QFontMetricsF(font).tightBoundingRect(QStringLiteral("آلگپژی Agjpy۱۲"));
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
