/*
 * Shared drawing helpers for the demo shop's pictures: gradient canvases, a fixed grain tile laid
 * over a finished image, right-to-left Persian captions, and flat product shapes. A photo is
 * usually drawn as a small design scaled up: scaledCanvas makes an image with the design's
 * proportions, beginDesign opens a painter on it and scales it, and drawShape, text and the other
 * helpers then draw in design units. The helpers change the painter's pen and brush and leave them
 * changed, so later drawing must set its own; only text saves and restores the painter.
 */
#include "Painting.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cmath>

namespace media {

QImage canvas(int width, int height, const Palette &palette, bool diagonal)
{
    // The gradient fill below sets every pixel, so the image needs no clearing first. The painter
    // is destroyed when the function returns, which ends painting before the caller gets the
    // image.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    // The gradient line runs from (0,0) to (width,height) when diagonal, otherwise straight down
    // from (0,0) to (0,height).
    QLinearGradient gradient(0, 0, diagonal ? width : 0, height);
    gradient.setColorAt(0, palette.from);
    gradient.setColorAt(1, palette.to);
    painter.fillRect(image.rect(), gradient);
    return image;
}

const QImage &grain()
{
    // A function-local static is built once, on first call, and the same tile is returned by
    // reference after that.
    static const QImage tile = [] {
        QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
        // The fixed seed and fixed linear congruential step give the same grain on every run, so
        // the generated pictures do not change between builds.
        quint32 seed = 1;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                // The top 8 bits of the 32-bit state give a grey from 0 to 255.
                const int grey = int(seed >> 24);
                // An alpha of 14 out of 255 keeps each speck faint. The pixel is premultiplied to
                // match the image's ARGB32_Premultiplied format.
                line[x] = qPremultiply(qRgba(grey, grey, grey, 14));
            }
        }
        return image;
    }();
    return tile;
}

void addGrain(QImage &image)
{
    QPainter painter(&image);
    // A brush made from an image tiles it, so the 128-pixel tile repeats across an image of any
    // size.
    painter.fillRect(image.rect(), QBrush(grain()));
}

QString persianDigits(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x06F0 + (c.unicode() - '0'));
    }
    return text;
}

QFont persianFont(int pixelSize, bool bold)
{
    QFont font;
    // The second family is used only when the first is not available on the system.
    font.setFamilies({QStringLiteral("Noto Sans Arabic"), QStringLiteral("Nazli")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void text(QPainter &painter, const QRectF &rect, const QString &words, int pixelSize,
          const QColor &colour, int flags)
{
    // Saving and restoring the painter means the caller's font, pen and layout direction are
    // unchanged afterwards.
    painter.save();
    painter.setLayoutDirection(Qt::RightToLeft);
    painter.setFont(persianFont(pixelSize));
    painter.setPen(colour);
    // Word wrap is always added to the caller's flags, so long captions break inside the rectangle
    // instead of running past it.
    painter.drawText(rect, flags | Qt::TextWordWrap, words);
    painter.restore();
}

QPolygonF star(QPointF centre, double outer, double inner)
{
    QPolygonF points;
    // Ten points alternate between the outer and inner radius, 36 degrees apart. Point 0 is at -90
    // degrees, which with y pointing down is straight up, so the star's first tip is at the top.
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = qDegreesToRadians(-90.0 + i * 36.0);
        points << centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
    }
    return points;
}

void drawCherries(QPainter &painter, QPointF at, double size)
{
    // The stems are stroked in green with a round cap, with a width of one twelfth of size.
    painter.setPen(QPen(QColor(0x2e, 0x7d, 0x32), size / 12, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Both stems start at one point, size above `at`, and curve down to the left and right
    // cherries.
    const QPointF top = at + QPointF(0, -size);
    QPainterPath stems;
    stems.moveTo(top);
    stems.quadTo(at + QPointF(-size * 0.5, -size * 0.5), at + QPointF(-size * 0.45, 0));
    stems.moveTo(top);
    stems.quadTo(at + QPointF(size * 0.4, -size * 0.5), at + QPointF(size * 0.45, size * 0.1));
    painter.drawPath(stems);
    // After this call the painter is left with no pen and the last cherry's gradient as its brush.
    painter.setPen(Qt::NoPen);
    for (QPointF c :
         {at + QPointF(-size * 0.45, size * 0.3), at + QPointF(size * 0.45, size * 0.4)}) {
        // The gradient's centre is shifted up and to the left of each cherry, which puts the pale
        // highlight there.
        QRadialGradient shine(c + QPointF(-size * 0.12, -size * 0.12), size * 0.45);
        shine.setColorAt(0, QColor(0xff, 0x8a, 0x95));
        shine.setColorAt(1, QColor(0xb0, 0x0b, 0x2b));
        painter.setBrush(shine);
        painter.drawEllipse(c, size * 0.38, size * 0.38);
    }
}

QImage scaledCanvas(int designWidth, int designHeight, int width, const Palette &palette)
{
    // The height keeps the design's proportions. For example, a 400x300 design at width 1200 gives
    // 300*1200/400 = 900. designWidth must not be zero.
    return canvas(width, qRound(designHeight * qreal(width) / designWidth), palette);
}

void beginDesign(QPainter &painter, QImage &image, int designWidth)
{
    // The painter must not already be active. The caller ends it when done.
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // After this scale, design coordinates map onto image pixels. For example, a 1200-pixel image
    // with a 400-unit design gives a scale of 3.
    const qreal scale = qreal(image.width()) / designWidth;
    painter.scale(scale, scale);
}

QColor hueColour(int index, int count, int saturation, int value)
{
    // index*360 is multiplied before the integer division, and 200 rotates the start of the wheel.
    // For example, index 1 of 4 gives 90+200 = 290, and index 3 of 4 gives 470 % 360 = 110. count
    // must not be zero.
    return QColor::fromHsv((index * 360 / count + 200) % 360, saturation, value);
}

namespace {

// One drawing per shape, centred on c and sized s; the painter comes with no pen and the
// body's brush.
void drawPhoneShape(QPainter &painter, QPointF c, double s)
{
    // With Qt's default absolute size mode, corner radii given as plain numbers stay the same in
    // design units whatever s is, unlike the s-based radii of the gamepad.
    painter.drawRoundedRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.36, s * 0.4, s * 0.72), 22, 22);
    // Each shape draws its body with the current brush, then switches to translucent white for its
    // screen or detail. The brush is left on that white.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(QRectF(c.x() - s * 0.17, c.y() - s * 0.3, s * 0.34, s * 0.56), 8, 8);
}

void drawLaptopShape(QPainter &painter, QPointF c, double s)
{
    painter.drawRoundedRect(QRectF(c.x() - s * 0.34, c.y() - s * 0.3, s * 0.68, s * 0.44), 12, 12);
    painter.drawPolygon(QPolygonF({QPointF(c.x() - s * 0.44, c.y() + s * 0.2),
                                   QPointF(c.x() + s * 0.44, c.y() + s * 0.2),
                                   QPointF(c.x() + s * 0.38, c.y() + s * 0.28),
                                   QPointF(c.x() - s * 0.38, c.y() + s * 0.28)}));
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.26, s * 0.6, s * 0.36));
}

void drawTabletShape(QPainter &painter, QPointF c, double s)
{
    painter.drawRoundedRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.38, s * 0.6, s * 0.76), 26, 26);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(QRectF(c.x() - s * 0.26, c.y() - s * 0.33, s * 0.52, s * 0.66), 10,
                            10);
}

void drawAccessoryShape(QPainter &painter, QPointF c, double s)
{
    painter.drawEllipse(c, s * 0.3, s * 0.3);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(c, s * 0.12, s * 0.12);
}

void drawHeadphonesShape(QPainter &painter, QPointF c, double s, const QBrush &body)
{
    painter.setPen(QPen(body, s * 0.07, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half circle as the
    // headband.
    painter.drawArc(QRectF(c.x() - s * 0.3, c.y() - s * 0.34, s * 0.6, s * 0.6), 0, 180 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.06, s * 0.16, s * 0.3), 12, 12);
    painter.drawRoundedRect(QRectF(c.x() + s * 0.22, c.y() - s * 0.06, s * 0.16, s * 0.3), 12, 12);
}

void drawWatchShape(QPainter &painter, QPointF c, double s)
{
    painter.drawRoundedRect(QRectF(c.x() - s * 0.1, c.y() - s * 0.42, s * 0.2, s * 0.84), 10, 10);
    painter.drawEllipse(c, s * 0.22, s * 0.22);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(c, s * 0.17, s * 0.17);
}

void drawWalletShape(QPainter &painter, QPointF c, double s)
{
    painter.drawRoundedRect(QRectF(c.x() - s * 0.34, c.y() - s * 0.24, s * 0.68, s * 0.48), 18,
                            18);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRoundedRect(QRectF(c.x() + s * 0.1, c.y() - s * 0.08, s * 0.24, s * 0.16), 8, 8);
}

void drawCaseShape(QPainter &painter, QPointF c, double s, const QBrush &body)
{
    // The case's outline is a stroke, so the pen takes the body brush (gradient included) and the
    // fill is switched off.
    painter.setPen(QPen(body, s * 0.06));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.36, s * 0.4, s * 0.72), 26, 26);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    painter.drawRoundedRect(QRectF(c.x() - s * 0.13, c.y() - s * 0.29, s * 0.12, s * 0.12), 8, 8);
}

void drawChargerShape(QPainter &painter, QPointF c, double s)
{
    painter.drawRoundedRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.14, s * 0.4, s * 0.4), 16, 16);
    painter.drawRect(QRectF(c.x() - s * 0.12, c.y() - s * 0.34, s * 0.06, s * 0.2));
    painter.drawRect(QRectF(c.x() + s * 0.06, c.y() - s * 0.34, s * 0.06, s * 0.2));
    painter.setBrush(QColor(255, 255, 255, 200));
    // These six points trace a lightning bolt over the charger's body.
    painter.drawPolygon(QPolygonF(
        {QPointF(c.x() + s * 0.03, c.y() - s * 0.08), QPointF(c.x() - s * 0.08, c.y() + s * 0.08),
         QPointF(c.x(), c.y() + s * 0.08), QPointF(c.x() - s * 0.03, c.y() + s * 0.2),
         QPointF(c.x() + s * 0.08, c.y() + s * 0.04), QPointF(c.x(), c.y() + s * 0.04)}));
}

void drawGamepadShape(QPainter &painter, QPointF c, double s)
{
    painter.drawRoundedRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.16, s * 0.76, s * 0.34),
                            s * 0.16, s * 0.16);
    painter.drawEllipse(QPointF(c.x() - s * 0.26, c.y() + s * 0.12), s * 0.14, s * 0.14);
    painter.drawEllipse(QPointF(c.x() + s * 0.26, c.y() + s * 0.12), s * 0.14, s * 0.14);
    painter.setBrush(QColor(255, 255, 255, 210));
    painter.drawRect(QRectF(c.x() - s * 0.29, c.y() - s * 0.03, s * 0.14, s * 0.04));
    painter.drawRect(QRectF(c.x() - s * 0.24, c.y() - s * 0.08, s * 0.04, s * 0.14));
    painter.drawEllipse(QPointF(c.x() + s * 0.2, c.y() - s * 0.02), s * 0.03, s * 0.03);
    painter.drawEllipse(QPointF(c.x() + s * 0.28, c.y() - s * 0.06), s * 0.03, s * 0.03);
}

void drawBulbShape(QPainter &painter, QPointF c, double s)
{
    painter.drawEllipse(QPointF(c.x(), c.y() - s * 0.08), s * 0.24, s * 0.24);
    painter.drawRect(QRectF(c.x() - s * 0.1, c.y() + s * 0.1, s * 0.2, s * 0.12));
    painter.drawRoundedRect(QRectF(c.x() - s * 0.09, c.y() + s * 0.23, s * 0.18, s * 0.1), 6, 6);
    painter.setBrush(QColor(255, 255, 255, 160));
    painter.drawEllipse(QPointF(c.x() - s * 0.08, c.y() - s * 0.16), s * 0.06, s * 0.06);
}

void drawCardShape(QPainter &painter, QPointF c, double s)
{
    painter.drawRoundedRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.24, s * 0.76, s * 0.48), 20,
                            20);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawRect(QRectF(c.x() - s * 0.38, c.y() - s * 0.12, s * 0.76, s * 0.08));
    // The star's outer and inner radii scale with s, so the emblem keeps its size relative to the
    // card.
    painter.drawPolygon(star(QPointF(c.x() + s * 0.22, c.y() + s * 0.1), s * 0.09, s * 0.04));
}

} // namespace

void drawShape(QPainter &painter, Shape shape, const QRectF &area, const QColor &colour,
               bool shaded)
{
    QBrush body(colour);
    if (shaded) {
        // The gradient runs along the area's diagonal from a lighter colour at the top left,
        // through the plain colour at 55%, to a darker one at the bottom right.
        QLinearGradient light(area.topLeft(), area.bottomRight());
        light.setColorAt(0, colour.lighter(135));
        light.setColorAt(0.55, colour);
        light.setColorAt(1, colour.darker(140));
        body = QBrush(light);
    }
    const QPointF c = area.center();
    // Only the area's width sets the size, and every shape is centred on the area's centre, so a
    // non-square area draws each shape at its width.
    const double s = area.width();
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    // Each enumerator has a case. A value outside the enum matches none of them, and nothing is
    // drawn.
    switch (shape) {
    case Shape::Phone:
        return drawPhoneShape(painter, c, s);
    case Shape::Laptop:
        return drawLaptopShape(painter, c, s);
    case Shape::Tablet:
        return drawTabletShape(painter, c, s);
    case Shape::Accessory:
        return drawAccessoryShape(painter, c, s);
    case Shape::Headphones:
        return drawHeadphonesShape(painter, c, s, body);
    case Shape::Watch:
        return drawWatchShape(painter, c, s);
    case Shape::Wallet:
        return drawWalletShape(painter, c, s);
    case Shape::Case:
        return drawCaseShape(painter, c, s, body);
    case Shape::Charger:
        return drawChargerShape(painter, c, s);
    case Shape::Gamepad:
        return drawGamepadShape(painter, c, s);
    case Shape::Bulb:
        return drawBulbShape(painter, c, s);
    case Shape::Card:
        return drawCardShape(painter, c, s);
    }
}

} // namespace media
