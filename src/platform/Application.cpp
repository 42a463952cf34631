#include "Application.h"

#include "NotificationCenter.h"

#include <QGuiApplication>
#include <QTimer>

namespace platform {

void Application::start()
{
    static bool active = false;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive) {
                             if (!active) {
                                 active = true;
                                 postBecameActive();
                             }
                         } else if (state == Qt::ApplicationSuspended
                                    || state == Qt::ApplicationHidden) {
                             active = false;
                         }
                     });
    // Some platforms (offscreen, a virtual display without a window manager) never report an
    // active state: the first activation is posted once the event loop runs.
    QTimer::singleShot(0, qApp, [] {
        if (!active) {
            active = true;
            postBecameActive();
        }
    });
}

void Application::postBecameActive()
{
    NotificationCenter::defaultCenter().post(DidBecomeActiveNotification);
}

} // namespace platform
