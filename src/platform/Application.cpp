#include "Application.h"

#include "NotificationCenter.h"
#include "Window.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// Outside any namespace, as the resource system asks.
static void initPlatformResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace platform {

namespace {

[[nodiscard]] bool isInFront(const QWidget *window)
{
    return window->isVisible() && !window->isMinimized() && window->isActiveWindow();
}

// Follows the application's window and the application state. The application counts as
// inactive from the moment its window loses the focus (to another application or another
// window), is minimised or the platform reports it inactive, until its window is in front
// with the focus again: then it becomes active.
// X11 reports only Active and Inactive, and some platforms report nothing at all, so the
// window's own activation and state changes are what count.
class ActivationWatcher final : public QObject
{
public:
    explicit ActivationWatcher(QObject *parent)
        : QObject(parent)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) {
                    if (state != Qt::ApplicationActive)
                        m_active = false;
                    else
                        activateIfInFront();
                });
        // Some platforms (offscreen, a virtual display without a window manager) never give
        // the window the focus: the first activation is posted once the event loop runs.
        QTimer::singleShot(0, this, [this] {
            if (!m_active)
                becomeActive();
        });
    }

    ~ActivationWatcher() override
    {
        // The application may be on its way out already (the watcher is its child).
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::WindowActivate && type != QEvent::WindowDeactivate &&
            type != QEvent::WindowStateChange) {
            return false;
        }
        auto *window = qobject_cast<Window *>(watched);
        if (!window)
            return false;
        if (type == QEvent::WindowDeactivate) {
            m_active = false;
        } else if (type == QEvent::WindowStateChange && window->isMinimized()) {
            m_active = false;
        } else if (!m_active && isInFront(window)) {
            becomeActive();
        }
        return false;
    }

private:
    void activateIfInFront()
    {
        if (m_active)
            return;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *widget : windows) {
            if (qobject_cast<Window *>(widget) && isInFront(widget)) {
                becomeActive();
                return;
            }
        }
    }

    void becomeActive()
    {
        m_active = true;
        // Posted once Qt has finished the activation: what the observers do (open a screen, a
        // web page) never runs inside Qt's own activation handling.
        QMetaObject::invokeMethod(
            this, [] { Application::postBecameActive(); }, Qt::QueuedConnection);
    }

    bool m_active = false;
};

QPointer<ActivationWatcher> g_watcher;

} // namespace

void Application::start()
{
    if (!g_watcher)
        g_watcher = new ActivationWatcher(qApp);
}

void Application::stop()
{
    delete g_watcher.data();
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

void Application::bringToFront()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *widget : windows) {
        if (!qobject_cast<Window *>(widget) || !widget->isVisible())
            continue;
        if (widget->isMinimized())
            widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
        widget->raise();
        widget->activateWindow();
    }
}

} // namespace platform
