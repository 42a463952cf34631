#pragma once

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <optional>

class QGestureEvent;

namespace platform {

// A point on the earth, in degrees.
struct Coordinate
{
    double latitude = 0;
    double longitude = 0;
};

// A map in the Web Mercator projection: a camera (centre and zoom), one marker, the customer's
// own position dot, and a tap report. Dragging pans, the wheel and a pinch zoom. Map pictures
// come from the tile-server address template of the build setting "MAP_TILE_URL" ("{z}", "{x}"
// and "{y}" replaced) through the shared image loader and its caches; a square without a
// picture (no template, no network, a refused tile) is drawn as a plain grid, so the map works
// offline and in tests.
class MapView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double MinZoom = 2;
    static constexpr double MaxZoom = 19;

    explicit MapView(QWidget *parent = nullptr);

    void setCamera(const Coordinate &centre, double zoom);
    // Moves the camera's centre, keeping the zoom.
    void animateToLocation(const Coordinate &centre);
    [[nodiscard]] Coordinate cameraCentre() const { return m_centre; }
    [[nodiscard]] double zoom() const { return m_zoom; }

    // The one marker; selected markers are drawn larger, with a ring.
    void setMarker(const Coordinate &position);
    void setMarkerSelected(bool selected);
    [[nodiscard]] std::optional<Coordinate> marker() const { return m_marker; }
    [[nodiscard]] bool isMarkerSelected() const { return m_markerSelected; }

    // The customer's own position, drawn as a blue dot while enabled.
    void setMyLocationEnabled(bool enabled);
    [[nodiscard]] bool isMyLocationEnabled() const { return m_myLocationEnabled; }
    void setMyLocation(const Coordinate &position);

    // Where a coordinate is drawn in the widget, and the coordinate under a widget point.
    [[nodiscard]] QPointF pointFor(const Coordinate &position) const;
    [[nodiscard]] Coordinate coordinateAt(const QPointF &point) const;

    // The tile address for the tile template ("" without a template).
    [[nodiscard]] static QString tileAddress(const QString &addressTemplate, int z, int x, int y);

signals:
    // A tap (press and release without a drag) on the map, at that coordinate.
    void tapped(const platform::Coordinate &position);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    [[nodiscard]] double worldSize() const;
    [[nodiscard]] QPointF worldPoint(const Coordinate &position) const;
    [[nodiscard]] Coordinate coordinateOfWorld(const QPointF &world) const;
    // Zooms by a factor, keeping the coordinate under the widget point where it is.
    void zoomAround(const QPointF &point, double newZoom);
    void gesture(QGestureEvent *event);
    void drawTiles(QPainter &painter);
    void requestTile(int z, int x, int y);

    Coordinate m_centre;
    double m_zoom = 15;
    std::optional<Coordinate> m_marker;
    bool m_markerSelected = false;
    bool m_myLocationEnabled = false;
    std::optional<Coordinate> m_myLocation;

    QString m_tileTemplate;
    QHash<QString, QImage> m_tiles; // by "z/x/y"; a null image: asked for, or refused
    std::optional<QPoint> m_pressAt;
    QPoint m_lastDragAt;
    bool m_dragging = false;
    double m_pinchStartZoom = 0;
};

} // namespace platform
