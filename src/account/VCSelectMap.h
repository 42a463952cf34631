#pragma once

#include <platform/MapView.h>
#include <platform/ViewController.h>

#include <QPointer>

class FeMap;
class QLabel;
namespace platform {
class LocationService;
}

// The map picker of a map element: a map at the element's point with its marker there. A tap
// moves the marker and reports the point to the element; an element without a point
// (latitude 0) is moved, once, to the device's first position fix. There is no confirm step:
// the customer goes back with the bar's back button and the element keeps the last point.
class VCSelectMap final : public platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QObject *fe READ fe WRITE setFe)
    Q_PROPERTY(double lat READ lat WRITE setLat)
    Q_PROPERTY(double lang READ lang WRITE setLang)
public:
    explicit VCSelectMap(QWidget *parent = nullptr);
    ~VCSelectMap() override;

    void setFe(QObject *element);
    [[nodiscard]] QObject *fe() const;
    void setLat(double lat) { m_lat = lat; }
    [[nodiscard]] double lat() const { return m_lat; }
    void setLang(double lang) { m_lang = lang; }
    [[nodiscard]] double lang() const { return m_lang; }

    [[nodiscard]] bool locationFound() const { return m_locationFind; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startFindingLocation();
    void didUpdateToLocation(const platform::Coordinate &position);
    void didTapAtCoordinate(const platform::Coordinate &position);

    QPointer<FeMap> m_fe;
    double m_lat = 0;
    double m_lang = 0;
    bool m_locationFind = false;
    platform::MapView *m_mapView = nullptr;
    QLabel *m_hint = nullptr;
    platform::LocationService *m_locationManager = nullptr;
};
