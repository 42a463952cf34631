#pragma once

#include <platform/LocationService.h>

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QPointer>

// A position source that a test drives: it reports the positions the test gives, while it has
// been started. FakePositionSource::Scope puts one in place of the system's source for the
// location services made while it lives.
class FakePositionSource final : public QGeoPositionInfoSource
{
public:
    explicit FakePositionSource(QObject *parent)
        : QGeoPositionInfoSource(parent)
    {
    }

    // The source that the location service made last (null once it has gone).
    static QPointer<FakePositionSource> &last()
    {
        static QPointer<FakePositionSource> source;
        return source;
    }

    class Scope final
    {
    public:
        Scope()
        {
            platform::LocationService::setSourceFactory([](QObject *parent) {
                auto *source = new FakePositionSource(parent);
                last() = source;
                return source;
            });
        }
        ~Scope() { platform::LocationService::setSourceFactory({}); }
    };

    // A fix at that point, as the system reports one.
    void report(double latitude, double longitude)
    {
        if (m_running)
            emit positionUpdated(QGeoPositionInfo(QGeoCoordinate(latitude, longitude),
                                                  QDateTime::currentDateTime()));
    }
    [[nodiscard]] bool isRunning() const { return m_running; }

    QGeoPositionInfo lastKnownPosition(bool = false) const override { return {}; }
    PositioningMethods supportedPositioningMethods() const override
    {
        return AllPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return NoError; }
    void startUpdates() override { m_running = true; }
    void stopUpdates() override { m_running = false; }
    void requestUpdate(int = 0) override {}

private:
    bool m_running = false;
};
