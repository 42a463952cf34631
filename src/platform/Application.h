#pragma once

#include <QString>

class QWidget;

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
    // Makes the native window of the application's window before it is first shown, in the kind
    // that web pages need (composed by the GPU): the first web page shown then never makes the
    // window anew (Qt would destroy and recreate it, and an activation under way would use the
    // destroyed one). Does nothing where the platform draws without a GPU (offscreen) or the
    // native window exists already.
    static void prepareWindow(QWidget *window);
    static void postBecameActive();
};

} // namespace platform
