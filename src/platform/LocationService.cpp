#include "LocationService.h"

#include "Log.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>

namespace platform {

namespace {

LocationService::SourceFactory &sourceFactory()
{
    static LocationService::SourceFactory factory;
    return factory;
}

} // namespace

LocationService::LocationService(QObject *parent)
    : QObject(parent)
{
}

LocationService::~LocationService()
{
    stop();
}

void LocationService::setSourceFactory(SourceFactory factory)
{
    sourceFactory() = std::move(factory);
}

void LocationService::start()
{
    if (m_running)
        return;
    if (!m_source) {
        m_source = sourceFactory() ? sourceFactory()(this)
                                   : QGeoPositionInfoSource::createDefaultSource(this);
    }
    if (!m_source) {
        const QString reason = QStringLiteral("This machine has no position source");
        Log::write(reason);
        emit unavailable(reason);
        return;
    }
    m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    m_source->setUpdateInterval(0);
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
            &LocationService::positionArrived, Qt::UniqueConnection);
    connect(
        m_source, &QGeoPositionInfoSource::errorOccurred, this,
        [this](QGeoPositionInfoSource::Error error) {
            const QString reason =
                QStringLiteral("The position source failed (error %1)").arg(int(error));
            Log::write(reason);
            emit unavailable(reason);
        },
        Qt::UniqueConnection);
    m_running = true;
    m_source->startUpdates();
}

void LocationService::stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_source)
        m_source->stopUpdates();
}

void LocationService::positionArrived(const QGeoPositionInfo &info)
{
    if (!m_running || !info.isValid())
        return;
    emit positionUpdated({info.coordinate().latitude(), info.coordinate().longitude()});
}

} // namespace platform
