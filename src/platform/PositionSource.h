#pragma once

#include "MapView.h"

#include <QString>

#include <functional>

class QGeoPositionInfoSource;
class QObject;

namespace platform {

// The system's position source, from the location plug-in (QtPositioning), as LocationService
// uses it: every update at the best accuracy, with no distance filter.
class PositionSource
{
public:
    struct Host
    {
        std::function<void(const Coordinate &position)> positionUpdated;
        // The source failed (the text says why, for the log).
        std::function<void(const QString &reason)> failed;
    };
    // Makes the source (null: the system's default source is taken).
    using SourceFactory = std::function<QGeoPositionInfoSource *(QObject *parent)>;

    // The plug-in's factory ("storefront_position_source"): null when the machine has no
    // position source.
    using Factory = PositionSource *(*)(const Host &host, const SourceFactory &source);
    static constexpr const char *FactoryName = "storefront_position_source";

    virtual ~PositionSource() = default;
    virtual void startUpdates() = 0;
    virtual void stopUpdates() = 0;
};

} // namespace platform
