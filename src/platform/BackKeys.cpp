/*
 * Turns Escape, Back, Alt+Left and the mouse back button inside a Window into one way back. It
 * keeps a list of open overlays, fed by overlayOpened and overlayClosed or by a ShownOverlay that
 * follows a panel's Show and Hide events. goBack closes the visible overlay opened last; with
 * none, it runs the innermost screen's back action or pops its navigation stack. With no overlay
 * open, the application-wide filter first asks the target widget, through a ShortcutOverride,
 * whether it keeps the key. It remembers a kept event so that the copies passed on to the widget's
 * parents go through untouched.
 */
#include "BackKeys.h"

#include "NavigationController.h"
#include "ViewController.h"
#include "Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <vector>

namespace platform {

namespace {

struct Overlay
{
    QPointer<QWidget> widget;
    std::function<void()> close;
};

std::vector<Overlay> &overlays()
{
    static std::vector<Overlay> list;
    return list;
}

// The visible overlay opened last.
const Overlay *topmost()
{
    // Destroyed overlays are dropped first so the loop can dereference every widget; hidden ones
    // stay listed and are only skipped.
    std::erase_if(overlays(), [](const Overlay &o) { return o.widget.isNull(); });
    for (auto it = overlays().crbegin(); it != overlays().crend(); ++it) {
        if (it->widget->isVisible())
            return &*it;
    }
    return nullptr;
}

bool isBackKey(const QKeyEvent *key)
{
    // The keypad flag is masked off, so Alt+Left on the keypad arrow counts like the plain arrow.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Back:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Left:
        return modifiers == Qt::AltModifier;
    default:
        return false;
    }
}

// True when the widget takes the key for itself, as Qt asks before a shortcut.
bool usesKey(QWidget *widget, const QKeyEvent *key)
{
    // The copy starts ignored, so only a widget that accepts the override keeps the key.
    QKeyEvent ask(QEvent::ShortcutOverride, key->key(), key->modifiers(), key->text());
    ask.ignore();
    QCoreApplication::sendEvent(widget, &ask);
    return ask.isAccepted();
}

} // namespace

// Opens and closes a panel's overlay as the panel is shown and hidden.
class ShownOverlay final : public QObject
{
public:
    // Parented to the panel, so it goes with it; a panel already visible gets no Show event and
    // registers at once.
    ShownOverlay(QWidget *panel, std::function<void()> close)
        : QObject(panel)
        , m_close(std::move(close))
    {
        panel->installEventFilter(this);
        if (panel->isVisible())
            BackKeys::overlayOpened(panel, m_close);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *panel = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show)
            BackKeys::overlayOpened(panel, m_close);
        else if (event->type() == QEvent::Hide)
            BackKeys::overlayClosed(panel);
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_close;
};

class BackKeys::Filter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPressed(watched, static_cast<QKeyEvent *>(event));
        case QEvent::ShortcutOverride:
        // usesKey's own ShortcutOverride also passes this filter; m_asking keeps it from ending
        // the kept key.
        case QEvent::KeyRelease:
            // The next key is on its way: the one kept by a widget is done with.
            if (!m_asking)
                m_kept = nullptr;
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent *>(event)->button() != Qt::BackButton)
                return false;
            if (QWidget *widget = inWindow(watched))
                return goBack(widget);
            return false;
        default:
            return false;
        }
    }

private:
    static QWidget *inWindow(QObject *watched)
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        return widget && qobject_cast<Window *>(widget->window()) ? widget : nullptr;
    }

    bool keyPressed(QObject *watched, QKeyEvent *key)
    {
        if (!isBackKey(key))
            return false;
        QWidget *widget = inWindow(watched);
        // The same event on its way to the parents of a widget that kept it.
        if (!widget || key == m_kept)
            return false;
        // With an overlay open the key always goes to the overlay, and no widget is asked.
        if (!topmostOverlay()) {
            m_asking = true;
            const bool kept = usesKey(widget, key);
            m_asking = false;
            if (kept) {
                m_kept = key;
                return false;
            }
        }
        m_kept = nullptr;
        return goBack(widget);
    }

    const QKeyEvent *m_kept = nullptr;
    bool m_asking = false;
};

void BackKeys::install()
{
    // The QPointer empties when the application is destroyed, so a later application gets a filter
    // of its own.
    static QPointer<Filter> filter;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

void BackKeys::overlayOpened(QWidget *overlay, std::function<void()> close)
{
    if (!overlay)
        return;
    // Removing first keeps a single entry per widget and moves a reopened overlay to the top.
    overlayClosed(overlay);
    overlays().push_back({overlay, std::move(close)});
}

void BackKeys::overlayClosed(QWidget *overlay)
{
    std::erase_if(overlays(), [overlay](const Overlay &o) {
        return o.widget.isNull() || o.widget == overlay;
    });
}

QWidget *BackKeys::topmostOverlay()
{
    const Overlay *overlay = topmost();
    return overlay ? overlay->widget.data() : nullptr;
}

bool BackKeys::goBack(QWidget *widget)
{
    if (const Overlay *overlay = topmost()) {
        // Copied because close may open or close overlays, which changes the vector the pointer
        // points into.
        const std::function<void()> close = overlay->close;
        if (close)
            close();
        // True even without a close function, so the key stops at the overlay.
        return true;
    }
    auto *window = qobject_cast<Window *>(widget ? widget->window() : nullptr);
    ViewController *root = window ? window->rootViewController() : nullptr;
    if (!root)
        return false;
    // The screens shown, from the topmost presented layer in to the innermost screen.
    QList<ViewController *> shown{root->topmostPresented()};
    // Follows each screen's first visible child down to the innermost screen.
    for (;;) {
        const QList<ViewController *> children = shown.last()->visibleChildViewControllers();
        if (children.isEmpty())
            break;
        shown.append(children.first());
    }
    // The innermost screen is tried first, so its back action wins over a navigation controller
    // around it.
    for (auto it = shown.crbegin(); it != shown.crend(); ++it) {
        ViewController *screen = *it;
        if (screen->m_backAction) {
            const std::function<void()> action = screen->m_backAction;
            action();
            return true;
        }
        auto *nav = qobject_cast<NavigationController *>(screen);
        if (!nav || nav->viewControllers().size() < 2)
            continue;
        // The back button's work, where the bar shows one; a screen that hides it stays.
        const ViewController *top = nav->topViewController();
        // Stops rather than trying outer screens: the screen stays and the key goes on as usual.
        if (top->hidesBackButton() || !top->leftBarButtonItems().isEmpty())
            return false;
        nav->popViewController();
        return true;
    }
    return false;
}

void BackKeys::overlayWhileShown(QWidget *panel, std::function<void()> close)
{
    // The ShownOverlay is the panel's child, and it lives as long as the panel.
    new ShownOverlay(panel, std::move(close));
}

} // namespace platform
