// The location plug-in: the system's position source on QtPositioning for
// platform::LocationService.
#include <platform/PositionSource.h>

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QPointer>

#include <memory>

namespace {

using platform::PositionSource;

class SystemPositionSource final : public PositionSource
{
public:
    // Takes the source over, and the destructor stops and deletes it. Only valid positions reach
    // the host, as a latitude and longitude pair.
    SystemPositionSource(const Host &host, QGeoPositionInfoSource *source)
        : m_host(host)
        , m_source(source)
    {
        m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        // An interval of 0 leaves the pace of updates to the source.
        m_source->setUpdateInterval(0);
        QObject::connect(m_source, &QGeoPositionInfoSource::positionUpdated, m_source,
                         [this](const QGeoPositionInfo &info) {
                             if (info.isValid())
                                 m_host.positionUpdated({info.coordinate().latitude(),
                                                         info.coordinate().longitude()});
                         });
        QObject::connect(
            m_source, &QGeoPositionInfoSource::errorOccurred, m_source,
            [this](QGeoPositionInfoSource::Error error) {
                // The error's number goes into the message, so an error with value 2 reads "The
                // position source failed (error 2)".
                m_host.failed(
                    QStringLiteral("The position source failed (error %1)").arg(int(error)));
            });
    }

    ~SystemPositionSource() override
    {
        if (m_source) {
            // The source is disconnected first, so stopping or deleting it says nothing more to
            // the host.
            m_source->disconnect();
            m_source->stopUpdates();
            delete m_source.data();
        }
    }

    void startUpdates() override
    {
        if (m_source)
            m_source->startUpdates();
    }
    void stopUpdates() override
    {
        if (m_source)
            m_source->stopUpdates();
    }

private:
    Host m_host;
    QPointer<QGeoPositionInfoSource> m_source;
};

} // namespace

extern "C" Q_DECL_EXPORT PositionSource *
storefront_position_source(const PositionSource::Host &host,
                           const PositionSource::SourceFactory &source)
{
    // A given factory makes the source, else the system default does; if no source can be made,
    // the caller gets nullptr.
    QGeoPositionInfoSource *made =
        source ? source(nullptr) : QGeoPositionInfoSource::createDefaultSource(nullptr);
    return made ? new SystemPositionSource(host, made) : nullptr;
}
