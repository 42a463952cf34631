/*
 * Keeps the app-wide logical screen size and the callbacks that follow it, and builds the window
 * that centres the app's column. Window::resizeEvent places the column and passes its width to
 * Screen::setSize, which reruns each live whenSized callback. setRootViewController replaces the
 * root screen; appearance calls are sent only while the window is visible, and showEvent sends
 * them when it first appears.
 */
#include "Window.h"

#include "BackKeys.h"
#include "DoubleClicks.h"
#include "Snackbar.h"
#include "ViewController.h"

#include <QPalette>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <vector>

namespace platform {

namespace {
int g_width = Screen::DefaultWidth;
int g_height = Screen::DefaultHeight;

// A callback tied to a QObject: the QPointer turns null when that object is destroyed, so its
// entry is skipped and pruned.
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
    // Example: width 500 becomes 430 and 300 becomes 360; width 0 or below falls back to 375;
    // height 300 becomes 480.
    const int newWidth = width > 0 ? std::clamp(width, MinimumWidth, MaximumWidth) : DefaultWidth;
    const int newHeight = height > 0 ? std::max(height, MinimumHeight) : DefaultHeight;
    // An unchanged size runs no follower.
    if (newWidth == g_width && newHeight == g_height)
        return;
    g_width = newWidth;
    g_height = newHeight;
    std::erase_if(followers(), [](const SizeFollower &f) { return f.context.isNull(); });
    // A follower may add followers (a view it builds); those have run already.
    const std::vector<SizeFollower> now = followers();
    for (const SizeFollower &follower : now) {
        // A follower whose context an earlier follower destroyed is skipped.
        if (follower.context)
            follower.apply();
    }
}

void Screen::whenSized(QObject *context, std::function<void()> apply)
{
    if (!context || !apply)
        return;
    // apply runs once at once, before it is kept for later resizes.
    apply();
    std::erase_if(followers(), [](const SizeFollower &f) { return f.context.isNull(); });
    followers().push_back({context, std::move(apply)});
}

Window::Window(QWidget *parent)
    : QWidget(parent)
    , m_column(new QWidget(this))
{
    setObjectName(QStringLiteral("mainWindow"));
    setLayoutDirection(Qt::RightToLeft);
    // The window's own background beside the column of a wide window.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE4, 0xE6, 0xEA));
    setPalette(pal);
    m_column->setObjectName(QStringLiteral("appColumn"));
    setMinimumSize(Screen::MinimumWidth, Screen::MinimumHeight);
    resize(Screen::DefaultWidth, Screen::DefaultHeight);
    m_column->setGeometry(rect());
    Snackbar::setHostWindow(this);
    BackKeys::install();
    DoubleClicks::install();
}

QWidget *Window::columnOf(QWidget *widget)
{
    if (!widget)
        return nullptr;
    QWidget *top = widget->window();
    if (auto *window = qobject_cast<Window *>(top))
        return window->m_column;
    return top;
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
    // Taken before m_root changes, so every screen the old root presents is hidden and deleted
    // too.
    const QList<QPointer<ViewController>> oldLayers =
        old ? old->presentationChain() : QList<QPointer<ViewController>>();
    m_root = vc;
    if (vc) {
        vc->setParent(m_column);
        vc->setGeometry(m_column->rect());
    }
    // Lowering the new root keeps it beneath overlays already in the column.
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
    // A hidden window sends no appearance calls and only swaps.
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
    const QSize size = event->size();
    // Example: a window 600 wide gets a 430-wide column at x 85.
    const int width = std::min(size.width(), int(Screen::MaximumWidth));
    m_column->setGeometry((size.width() - width) / 2, 0, width, size.height());
    Screen::setSize(width, size.height());
    if (m_root)
        m_root->setGeometry(m_column->rect());
}

void Window::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The topmost presented screen gets viewWillAppear and viewDidAppear as the window shows.
    if (m_root)
        ViewController::transition(nullptr, m_root->topmostPresented(), {});
}

} // namespace platform
