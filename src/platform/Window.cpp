#include "Window.h"

#include "Snackbar.h"
#include "ViewController.h"

#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
int g_width = Screen::DefaultWidth;
int g_height = Screen::DefaultHeight;

struct SizeFollower
{
    QPointer<QObject> context;
    std::function<void()> apply;
};

std::vector<SizeFollower> &followers()
{
    static std::vector<SizeFollower> list;
    return list;
}
} // namespace

int Screen::width()
{
    return g_width;
}

int Screen::height()
{
    return g_height;
}

void Screen::setSize(int width, int height)
{
    const int newWidth = width > 0 ? std::clamp(width, MinimumWidth, MaximumWidth) : DefaultWidth;
    const int newHeight = height > 0 ? std::max(height, MinimumHeight) : DefaultHeight;
    if (newWidth == g_width && newHeight == g_height)
        return;
    g_width = newWidth;
    g_height = newHeight;
    std::erase_if(followers(), [](const SizeFollower &f) { return f.context.isNull(); });
    // A follower may add followers (a view it builds); those have run already.
    const std::vector<SizeFollower> now = followers();
    for (const SizeFollower &follower : now) {
        if (follower.context)
            follower.apply();
    }
}

void Screen::whenSized(QObject *context, std::function<void()> apply)
{
    if (!context || !apply)
        return;
    apply();
    std::erase_if(followers(), [](const SizeFollower &f) { return f.context.isNull(); });
    followers().push_back({context, std::move(apply)});
}

Window::Window(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("mainWindow"));
    setLayoutDirection(Qt::RightToLeft);
    setMinimumSize(Screen::MinimumWidth, Screen::MinimumHeight);
    resize(Screen::DefaultWidth, Screen::DefaultHeight);
    Snackbar::setHostWindow(this);
}

Window::~Window()
{
    if (Snackbar::hostWindow() == this)
        Snackbar::setHostWindow(nullptr);
}

void Window::setRootViewController(ViewController *vc)
{
    if (vc == m_root)
        return;
    QPointer<ViewController> old = m_root;
    const QList<QPointer<ViewController>> oldLayers =
        old ? old->presentationChain() : QList<QPointer<ViewController>>();
    m_root = vc;
    if (vc) {
        vc->setParent(this);
        vc->setGeometry(rect());
    }
    const auto swap = [this, oldLayers] {
        for (const QPointer<ViewController> &layer : oldLayers) {
            if (layer)
                layer->hide();
        }
        if (m_root) {
            m_root->show();
            m_root->lower();
        }
    };
    if (isVisible())
        ViewController::transition(old ? old->topmostPresented() : nullptr,
                                   vc ? vc->topmostPresented() : nullptr, swap);
    else
        swap();
    for (const QPointer<ViewController> &layer : oldLayers) {
        if (layer)
            layer->deleteLater();
    }
}

void Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Screen::setSize(event->size().width(), event->size().height());
    if (m_root)
        m_root->setGeometry(rect());
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_root)
        ViewController::transition(nullptr, m_root->topmostPresented(), {});
}

} // namespace platform
