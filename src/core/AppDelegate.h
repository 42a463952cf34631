#pragma once

#include <QJsonObject>
#include <QPointer>

namespace platform {
class Window;
struct PushNotification;
} // namespace platform

// The application delegate: registers the map key and starts the push client at launch.
class AppDelegate final
{
public:
    // The two launch steps; always true.
    bool didFinishLaunchingWithOptions(const QJsonObject &launchOptions);

    // Turns an opened notification into the notification deep link ("next_view" and
    // "next_view_value"); it never navigates.
    static void handleOpenedNotification(const platform::PushNotification &notification);

    QPointer<platform::Window> window;
};
