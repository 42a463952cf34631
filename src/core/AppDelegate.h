#pragma once

#include <QJsonObject>
#include <QPointer>
#include <QString>

namespace platform {
class Window;
struct PushNotification;
} // namespace platform

// The application delegate: registers the map key and starts the push client at launch.
// An opened notification becomes the notification deep link: the kind of target in
// "next_view" and its argument in "next_view_value". The main page follows it and empties
// both; a link is only followed in the run that received it.
class AppDelegate final
{
public:
    static inline const QString NextViewKey = QStringLiteral("next_view");
    static inline const QString NextViewValueKey = QStringLiteral("next_view_value");
    // Posted once an opened notification has stored a deep link.
    static inline const QString DeepLinkStoredNotification = QStringLiteral("next_view_stored");

    // The launch steps: drops a deep link left by an earlier run, registers the map key and
    // starts the push client. Always true.
    bool didFinishLaunchingWithOptions(const QJsonObject &launchOptions);

    // Turns an opened notification into the notification deep link and posts
    // DeepLinkStoredNotification; it never navigates.
    static void handleOpenedNotification(const platform::PushNotification &notification);
    // Empties the stored deep link (both keys hold the empty text).
    static void clearDeepLink();

    QPointer<platform::Window> window;
};
