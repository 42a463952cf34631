/*
 * Starts and stops position updates from a PositionSource made by the location kit's factory,
 * which receives two callbacks and the shared source factory. The source is made on the first
 * start and kept until the service goes, so later starts reuse it. Failures go through fail, which
 * logs the reason and emits unavailable.
 */
#include "LocationService.h"

#include "Kits.h"
#include "Log.h"
#include "PositionSource.h"

namespace platform {

namespace {

LocationService::SourceFactory &sourceFactory()
{
    // One factory shared by every service, read only when a source is made.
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
        const auto factory = Kits::factory<PositionSource::Factory>(QStringLiteral("location"),
                                                                    PositionSource::FactoryName);
        // m_running stays false, so each later start tries the kit again.
        if (!factory) {
            fail(QStringLiteral("This machine has no location kit"));
            return;
        }
        m_source.reset(factory({[this](const Coordinate &position) {
                                    // Positions that arrive after stop() are dropped here.
                                    if (m_running)
                                        emit positionUpdated(position);
                                },
                                [this](const QString &reason) { fail(reason); }},
                               sourceFactory()));
    }
    if (!m_source) {
        fail(QStringLiteral("This machine has no position source"));
        return;
    }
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

void LocationService::fail(const QString &reason)
{
    Log::write(reason);
    emit unavailable(reason);
}

} // namespace platform
