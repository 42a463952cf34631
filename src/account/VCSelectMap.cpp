/*
 * Shows the map picker. viewDidLoad centres the camera and the marker on the given point and lays
 * a hint label over the map, which resizeEvent keeps centred near the bottom. A tap, and the first
 * position fix, each move the marker and report the point to the element through setLocation.
 * Location updates start only when the given latitude is 0, and the destructor stops them.
 */
#include "VCSelectMap.h"

#include <views/forms/FeMap.h>

#include <core/AppSetting.h>

#include <platform/FlatLook.h>
#include <platform/LocationService.h>
#include <platform/Log.h>

#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
// The camera zoom used both for the starting point and for the first position fix.
constexpr double kZoom = 15;
} // namespace

VCSelectMap::VCSelectMap(QWidget *parent)
    : platform::ViewController(parent)
{
    setTitle(QStringLiteral("انتخاب موقعیت"));
}

VCSelectMap::~VCSelectMap()
{
    // No position report may reach a screen that is going.
    if (m_locationManager)
        m_locationManager->stop();
}

void VCSelectMap::setFe(QObject *element)
{
    // An object that is not a FeMap leaves no element; points are then still shown on the map but
    // never reported.
    m_fe = qobject_cast<FeMap *>(element);
}

QObject *VCSelectMap::fe() const
{
    return m_fe;
}

void VCSelectMap::viewDidLoad()
{
    AppSetting().setNavigationStyle(this);
    m_locationFind = false;
    m_mapView = new platform::MapView(this);
    m_mapView->setObjectName(QStringLiteral("mapView"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_mapView);
    // With no point given this is 0,0, and startFindingLocation moves it on the first fix.
    const platform::Coordinate start{m_lat, m_lang};
    m_mapView->setCamera(start, kZoom);
    m_mapView->setMyLocationEnabled(true);
    m_mapView->setMarker(start);
    m_mapView->setMarkerSelected(true);
    connect(m_mapView, &platform::MapView::tapped, this,
            [this](const platform::Coordinate &position) { didTapAtCoordinate(position); });
    // There is no confirm step: a line over the map says how to choose.
    auto *hint = new QLabel(QStringLiteral("برای انتخاب موقعیت روی نقشه بزنید"), m_mapView);
    hint->setObjectName(QStringLiteral("hint"));
    hint->setAlignment(Qt::AlignCenter);
    // Lets taps pass through the hint to the map underneath.
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setContentsMargins(14, 6, 14, 6);
    platform::FlatLook shade;
    shade.background = QColor(0, 0, 0, 150);
    shade.title = Qt::white;
    shade.radius = 12;
    shade.applyTo(hint);
    hint->setFont(AppSetting().getFont(13));
    hint->adjustSize();
    m_hint = hint;
    if (m_lat == 0)
        startFindingLocation();
}

void VCSelectMap::resizeEvent(QResizeEvent *event)
{
    platform::ViewController::resizeEvent(event);
    if (m_hint && m_mapView) {
        // Example: on a map 400 wide and 600 high, a 200×30 hint goes to x 100, y 546.
        m_hint->move((m_mapView->width() - m_hint->width()) / 2,
                     m_mapView->height() - m_hint->height() - 24);
    }
}

void VCSelectMap::startFindingLocation()
{
    m_locationManager = new platform::LocationService(this);
    connect(m_locationManager, &platform::LocationService::positionUpdated, this,
            [this](const platform::Coordinate &position) { didUpdateToLocation(position); });
    m_locationManager->start();
}

void VCSelectMap::didUpdateToLocation(const platform::Coordinate &position)
{
    // The device dot follows every fix. Only the first fix moves the marker and the camera and is
    // reported.
    m_mapView->setMyLocation(position);
    if (m_locationFind)
        return;
    m_locationFind = true;
    m_mapView->setMarker(position);
    m_mapView->setMarkerSelected(true);
    m_mapView->setCamera(position, kZoom);
    if (m_fe)
        m_fe->setLocation(QStringLiteral("AD"), position.latitude, position.longitude);
}

void VCSelectMap::didTapAtCoordinate(const platform::Coordinate &position)
{
    platform::Log::write(QStringLiteral("TAPED"));
    m_mapView->setMarker(position);
    if (m_fe)
        m_fe->setLocation(QStringLiteral("AD"), position.latitude, position.longitude);
}
