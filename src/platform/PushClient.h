#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

struct PushNotification
{
    QString title;
    QString body;
    std::optional<QJsonObject> additionalData;
};

// Opened push notifications. The running application listens on a local socket named after
// the application identifier, the user and the application's data folder
// (UserDefaults::dataDirectory()); a second start of the application with the same data folder
// hands its notification payload to the running one instead of opening a second window: the
// running one comes to the front (Application::bringToFront) and opens the notification. An
// application with another data folder is another application: it never takes the payload.
// A payload is the JSON text {"title": ..., "body": ..., "additionalData": {...}}.
class PushClient final
{
public:
    using Handler = std::function<void(const PushNotification &)>;

    static void start(const QString &applicationId, Handler openedHandler);
    // True when a running instance of the application took the payload.
    [[nodiscard]] static bool handToRunningInstance(const QString &applicationId,
                                                    const QByteArray &payloadJson);
    // Reads a payload and hands it to the handler. A payload that is not a JSON object is
    // dropped (logged); members of the wrong type read as empty or absent.
    static void openNotification(const QByteArray &payloadJson);
    static void stop();

    // Payloads larger than this are refused.
    static constexpr qint64 MaxPayloadBytes = 256 * 1024;
};

} // namespace platform
