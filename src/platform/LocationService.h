#pragma once

#include "MapView.h"

#include <QObject>

#include <functional>
#include <memory>

class QGeoPositionInfoSource;

namespace platform {

class PositionSource;

// The device's position, from the system's position source (QtPositioning, in the location
// kit's plug-in: see Kits) at the best accuracy it offers, every update with no distance filter.
// A machine without a position source or without the plug-in says so once (unavailable, and a
// log line) and reports nothing else. Tests put a
// source of their own in place with setSourceFactory.
class LocationService final : public QObject
{
    Q_OBJECT
public:
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

    explicit LocationService(QObject *parent = nullptr);
    ~LocationService() override;

    // Starts the updates; they run until stop() or until the service goes.
    void start();
    void stop();
    [[nodiscard]] bool isRunning() const { return m_running; }

    // Where sources come from (the system's default source when unset or null).
    static void setSourceFactory(SourceFactory factory);

signals:
    void positionUpdated(const platform::Coordinate &position);
    // No source, or the source failed: the text says why (for the log).
    void unavailable(const QString &reason);

private:
    void fail(const QString &reason);

    std::unique_ptr<PositionSource> m_source;
    bool m_running = false;
};

} // namespace platform
