#include "Application.h"

#include "NotificationCenter.h"

#include <QGuiApplication>
#include <QTimer>

// Outside any namespace, as the resource system asks.
static void initPlatformResources()
{
    Q_INIT_RESOURCE(resources);
}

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

void Application::initResources()
{
    // The resources live in a static library: they are registered by hand, once.
    static const bool registered = [] {
        initPlatformResources();
        return true;
    }();
    Q_UNUSED(registered)
}

void Application::postBecameActive()
{
    NotificationCenter::defaultCenter().post(DidBecomeActiveNotification);
}

} // namespace platform
