#pragma once

#include <QString>

namespace platform {

// Application events. The became-active notification is posted once the event loop runs and
// again whenever the application returns to the foreground; tests post it themselves.
class Application final
{
public:
    static inline const QString DidBecomeActiveNotification =
        QStringLiteral("ApplicationDidBecomeActive");

    // Hooks the running QApplication's state changes (called once from main()).
    static void start();
    // Makes the application's own resources (pictures, tables) available; main() and the test
    // main call it before anything reads ":/..."; calling it again does nothing.
    static void initResources();
    static void postBecameActive();
};

} // namespace platform
