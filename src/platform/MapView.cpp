/*
 * Draws a Web Mercator map: square tiles fetched from an address template in the build settings,
 * or a drawn grid where no tile image is there, with a pin marker and a my-location dot on top.
 * The camera is a centre coordinate and a fractional zoom. worldPoint and coordinateOfWorld
 * convert between coordinates and pixels of a world worldSize wide, and pointFor and coordinateAt
 * shift that by the widget's middle. A drag pans, a press that stays within the slop emits tapped,
 * and the wheel and a pinch zoom around the point under them through zoomAround.
 */
#include "MapView.h"

#include "BuildSettings.h"
#include "ImageLoader.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr int kTileSize = 256;
// The latitude at which the square Web Mercator world ends.
constexpr double kMaxLatitude = 85.05112878;
// A press that moves less than this is a tap.
constexpr int kTapSlop = 8;

double clampZoom(double zoom)
{
    return std::clamp(zoom, MapView::MinZoom, MapView::MaxZoom);
}

} // namespace

MapView::MapView(QWidget *parent)
    : QWidget(parent)
    , m_tileTemplate(BuildSettings::current().string(QStringLiteral("MAP_TILE_URL")))
{
    setObjectName(QStringLiteral("mapView"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PinchGesture);
    setCursor(Qt::OpenHandCursor);
    setMinimumSize(100, 100);
}

// Each placeholder is replaced wherever it appears; an empty template gives an empty address.
QString MapView::tileAddress(const QString &addressTemplate, int z, int x, int y)
{
    if (addressTemplate.isEmpty())
        return {};
    QString address = addressTemplate;
    address.replace(QLatin1String("{z}"), QString::number(z));
    address.replace(QLatin1String("{x}"), QString::number(x));
    address.replace(QLatin1String("{y}"), QString::number(y));
    return address;
}

void MapView::setCamera(const Coordinate &centre, double zoom)
{
    // Latitude is clamped to the edge of the square world and longitude to plus or minus 180, so
    // the centre never leaves the one world that is drawn.
    m_centre = {std::clamp(centre.latitude, -kMaxLatitude, kMaxLatitude),
                std::clamp(centre.longitude, -180.0, 180.0)};
    m_zoom = clampZoom(zoom);
    update();
}

void MapView::animateToLocation(const Coordinate &centre)
{
    setCamera(centre, m_zoom);
}

void MapView::setMarker(const Coordinate &position)
{
    m_marker = position;
    update();
}

void MapView::setMarkerSelected(bool selected)
{
    m_markerSelected = selected;
    update();
}

void MapView::setMyLocationEnabled(bool enabled)
{
    m_myLocationEnabled = enabled;
    update();
}

void MapView::setMyLocation(const Coordinate &position)
{
    m_myLocation = position;
    update();
}

double MapView::worldSize() const
{
    // The world's width and height in pixels: 256 at zoom 0, 512 at zoom 1, about 2896 at zoom
    // 3.5.
    return kTileSize * std::pow(2.0, m_zoom);
}

QPointF MapView::worldPoint(const Coordinate &position) const
{
    const double size = worldSize();
    const double lat =
        std::clamp(position.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    // Example at zoom 0, a world 256 wide: longitude 0 gives x = 128. Latitude 0 gives tan 0 +
    // 1/cos 0 = 1 and log 1 = 0, so y = 128, the world's middle; northern latitudes get a smaller
    // y.
    const double x = (position.longitude + 180.0) / 360.0 * size;
    const double y =
        (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / std::numbers::pi) / 2.0 * size;
    return {x, y};
}

Coordinate MapView::coordinateOfWorld(const QPointF &world) const
{
    const double size = worldSize();
    const double longitude = world.x() / size * 360.0 - 180.0;
    // This is the inverse of worldPoint's y formula: y = size / 2 gives n = 0 and latitude 0.
    const double n = std::numbers::pi - 2.0 * std::numbers::pi * world.y() / size;
    const double latitude = 180.0 / std::numbers::pi * std::atan(std::sinh(n));
    return {std::clamp(latitude, -kMaxLatitude, kMaxLatitude),
            std::clamp(longitude, -180.0, 180.0)};
}

QPointF MapView::pointFor(const Coordinate &position) const
{
    // The centre's world point lands on the widget's middle, and every other point is offset from
    // it.
    return worldPoint(position) - worldPoint(m_centre) + QPointF(width() / 2.0, height() / 2.0);
}

Coordinate MapView::coordinateAt(const QPointF &point) const
{
    return coordinateOfWorld(worldPoint(m_centre) + point -
                             QPointF(width() / 2.0, height() / 2.0));
}

void MapView::zoomAround(const QPointF &point, double newZoom)
{
    // Taken at the old zoom, before m_zoom changes.
    const Coordinate under = coordinateAt(point);
    m_zoom = clampZoom(newZoom);
    // Keep "under" beneath the point: move the centre by the difference.
    const QPointF drift = pointFor(under) - point;
    // Moving the centre by the drift, in world pixels at the new zoom, puts under back beneath
    // point.
    m_centre = coordinateOfWorld(worldPoint(m_centre) + drift);
    update();
}

bool MapView::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        gesture(static_cast<QGestureEvent *>(event));
        return true;
    }
    return QWidget::event(event);
}

void MapView::gesture(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    if (!pinch)
        return;
    if (pinch->state() == Qt::GestureStarted)
        m_pinchStartZoom = m_zoom;
    // Zoom levels are doublings: a total scale of 2 adds 1 to the zoom the pinch started at, and
    // 0.5 takes 1 off. Only a positive factor has a logarithm, so other factors are skipped.
    if (pinch->totalScaleFactor() > 0) {
        zoomAround(mapFromGlobal(pinch->centerPoint().toPoint()),
                   m_pinchStartZoom + std::log2(pinch->totalScaleFactor()));
    }
    m_pressAt.reset(); // a pinch is no tap
    event->accept(pinch);
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position().toPoint();
    m_lastDragAt = *m_pressAt;
    m_dragging = false;
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt)
        return;
    const QPoint at = event->position().toPoint();
    // Until the press has moved 8 pixels or more (Manhattan length) it may still be a tap. Once
    // dragging, it stays so until release, even if the pointer comes back within the slop.
    if (!m_dragging && (at - *m_pressAt).manhattanLength() < kTapSlop)
        return;
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    // The map follows the pointer: the centre moves opposite to the pointer's move, in world
    // pixels of the current zoom.
    m_centre = coordinateOfWorld(worldPoint(m_centre) - QPointF(at - m_lastDragAt));
    m_lastDragAt = at;
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressAt)
        return;
    const bool tap = !m_dragging;
    m_pressAt.reset();
    m_dragging = false;
    setCursor(Qt::OpenHandCursor);
    if (tap)
        emit tapped(coordinateAt(event->position()));
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // A standard wheel notch is 120, so each notch zooms half a level. A purely horizontal scroll
    // has a y of 0 and changes nothing, but is still accepted.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        zoomAround(event->position(), m_zoom + steps * 0.5);
    event->accept();
}

void MapView::requestTile(int z, int x, int y)
{
    const QString key = QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y);
    // The empty image inserted below marks a tile as asked for, so each tile is requested once. A
    // failed load leaves it empty, and the grid stays there with no new request.
    if (m_tiles.contains(key))
        return;
    m_tiles.insert(key, QImage());
    const QUrl address(tileAddress(m_tileTemplate, z, x, y), QUrl::StrictMode);
    ImageLoader::instance().load(address, this, [this, key](const QImage &image) {
        if (image.isNull())
            return; // the square stays a grid
        m_tiles.insert(key, image);
        update();
    });
}

void MapView::drawTiles(QPainter &painter)
{
    // The integer zoom picks the tile set and the fraction scales its tiles: at zoom 3.5 there are
    // 8 by 8 tiles, each 256 × 1.414, about 362 pixels.
    const int z = static_cast<int>(std::floor(m_zoom));
    const double scale = std::pow(2.0, m_zoom - z);
    const double tile = kTileSize * scale;
    const int count = 1 << z;
    const QPointF origin = QPointF(width() / 2.0, height() / 2.0) - worldPoint(m_centre);
    // Only the tiles whose squares meet the widget are visited, clamped to indices 0 to count - 1,
    // so nothing is drawn beyond the world's edges.
    const int firstX = std::max(0, static_cast<int>(std::floor(-origin.x() / tile)));
    const int firstY = std::max(0, static_cast<int>(std::floor(-origin.y() / tile)));
    const int lastX =
        std::min(count - 1, static_cast<int>(std::floor((width() - origin.x()) / tile)));
    const int lastY =
        std::min(count - 1, static_cast<int>(std::floor((height() - origin.y()) / tile)));

    const QPen grid(QColor(0xD6, 0xD2, 0xC8), 1);
    for (int x = firstX; x <= lastX; ++x) {
        for (int y = firstY; y <= lastY; ++y) {
            const QRectF square(origin.x() + x * tile, origin.y() + y * tile, tile, tile);
            if (!m_tileTemplate.isEmpty()) {
                requestTile(z, x, y);
                const QImage image =
                    m_tiles.value(QStringLiteral("%1/%2/%3").arg(z).arg(x).arg(y));
                if (!image.isNull()) {
                    painter.drawImage(square, image);
                    continue;
                }
            }
            painter.setPen(grid);
            painter.drawRect(square);
            // Four finer lines inside each square, so that panning shows movement.
            for (int i = 1; i < 4; ++i) {
                painter.drawLine(QPointF(square.left() + i * tile / 4, square.top()),
                                 QPointF(square.left() + i * tile / 4, square.bottom()));
                painter.drawLine(QPointF(square.left(), square.top() + i * tile / 4),
                                 QPointF(square.right(), square.top() + i * tile / 4));
            }
        }
    }
}

void MapView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xF2, 0xEF, 0xE9));
    drawTiles(painter);

    // The dot needs both the switch and a known position.
    if (m_myLocationEnabled && m_myLocation) {
        const QPointF at = pointFor(*m_myLocation);
        painter.setPen(QPen(Qt::white, 3));
        painter.setBrush(QColor(0x1A, 0x73, 0xE8));
        painter.drawEllipse(at, 8, 8);
    }
    if (m_marker) {
        // A pin whose tip is on the point.
        const QPointF tip = pointFor(*m_marker);
        // A selected pin is drawn larger and gets a ring around its tip.
        const double r = m_markerSelected ? 13 : 10;
        QPainterPath pin;
        pin.moveTo(tip);
        pin.cubicTo(tip + QPointF(-r * 0.3, -r * 1.2), tip + QPointF(-r, -r * 1.6),
                    tip + QPointF(0, -r * 2.6));
        pin.cubicTo(tip + QPointF(r, -r * 1.6), tip + QPointF(r * 0.3, -r * 1.2), tip);
        painter.setPen(QPen(QColor(0x8E, 0x1B, 0x12), 1.5));
        painter.setBrush(QColor(0xE5, 0x39, 0x35));
        painter.drawPath(pin);
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(tip + QPointF(0, -r * 1.75), r * 0.35, r * 0.35);
        if (m_markerSelected) {
            painter.setPen(QPen(QColor(0xE5, 0x39, 0x35, 120), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(tip, r * 0.8, r * 0.4);
        }
    }
}

} // namespace platform
