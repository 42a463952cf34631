#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// The drawing kit of the demo shop's pictures: backgrounds, a photo's grain, Persian captions
// drawn right to left, and the shapes of the products. Pure drawing: nothing here writes a file.
namespace media {

struct Palette
{
    QColor from;
    QColor to;
};

// A gradient from the palette's first colour to its second, corner to corner (or top to bottom).
QImage canvas(int width, int height, const Palette &palette, bool diagonal = true);
// A fine grain, as a camera's sensor leaves on a photo.
const QImage &grain();
void addGrain(QImage &image);
// ASCII digits as Persian digits.
QString persianDigits(QString text);
QFont persianFont(int pixelSize, bool bold = true);
// Persian words, shaped and laid out right to left; flags place them in the rectangle.
void text(QPainter &painter, const QRectF &rect, const QString &words, int pixelSize,
          const QColor &colour = Qt::white, int flags = Qt::AlignCenter);
QPolygonF star(QPointF centre, double outer, double inner);
void drawCherries(QPainter &painter, QPointF at, double size);

// The photos are small designs drawn again at a photo's size: a canvas `width` pixels wide
// of the design's shape, and a painter that takes the design's points.
QImage scaledCanvas(int designWidth, int designHeight, int width, const Palette &palette);
void beginDesign(QPainter &painter, QImage &image, int designWidth);

// One of `count` colours spread around the colour wheel.
QColor hueColour(int index, int count, int saturation = 170, int value = 215);

enum class Shape {
    Phone,
    Laptop,
    Tablet,
    Accessory,
    Headphones,
    Watch,
    Wallet,
    Case,
    Charger,
    Gamepad,
    Bulb,
    Card
};

// A product's shape in its colour; shaded, it is lit from the top left as in a photo.
void drawShape(QPainter &painter, Shape shape, const QRectF &area, const QColor &colour,
               bool shaded = false);

} // namespace media
