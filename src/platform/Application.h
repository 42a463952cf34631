#pragma once

#include <QString>

namespace platform {

// Application events. The became-active notification is posted once the event loop runs and
// again each time the application becomes active after having been inactive: its window
// regains the focus after losing it, or is restored from minimised.
class Application final
{
public:
    static inline const QString DidBecomeActiveNotification =
        QStringLiteral("ApplicationDidBecomeActive");

    // Starts watching the application's window (the platform::Window) and the application
    // state (called once from main(); calling it again does nothing).
    static void start();
    // Stops watching (for tests that start it; the app watches until it ends).
    static void stop();
    // Makes the application's own resources (pictures, tables) available; main() and the test
    // main call it before anything reads ":/..."; calling it again does nothing.
    static void initResources();
    static void postBecameActive();
    // Brings the application's window to the front: restored when minimised, raised and given
    // the focus (the window system may refuse the focus; the window is raised all the same).
    static void bringToFront();
};

} // namespace platform
