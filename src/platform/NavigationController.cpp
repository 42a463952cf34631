/*
 * Keeps a stack of screens held by QPointer, shows the top one in a QStackedWidget under a
 * NavigationBar, and mirrors the top screen's title and items onto that bar. adopt and release
 * pair each screen entering or leaving the stack with its widget page and signal connections.
 * push, pop, popToRoot and setViewControllers change the list, then call transition when the
 * controller has appeared, else showTop directly. showTop prunes deleted screens, raises the top
 * one and calls refreshBar.
 */
#include "NavigationController.h"

#include "BarButtonItem.h"
#include "Log.h"
#include "NavigationBar.h"

#include <QStackedWidget>
#include <QVBoxLayout>

namespace platform {

NavigationController::NavigationController(ViewController *root, QWidget *parent)
    : ViewController(parent)
    , m_bar(new NavigationBar(this))
    , m_stackWidget(new QStackedWidget(this))
{
    setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_stackWidget, 1);
    // One back item serves the whole stack and is owned by the controller; its tap pops the top
    // screen, and refreshBar rewrites its text.
    m_backItem = new BarButtonItem(
        QString(), [this] { popViewController(); }, this);
    // A null root leaves the stack empty, so the bar shows no title and no items.
    if (root) {
        adopt(root);
        m_stack.append(root);
    }
    showTop();
}

NavigationController::~NavigationController()
{
    // The screens die with the stack widget after this object is gone: stop listening first.
    for (const QPointer<ViewController> &vc : std::as_const(m_stack)) {
        if (vc)
            disconnect(vc, nullptr, this, nullptr);
    }
}

void NavigationController::adopt(ViewController *vc)
{
    m_stackWidget->addWidget(vc);
    // A title or item change on any adopted screen rebuilds the bar from the current top, not from
    // the sender.
    connect(vc, &ViewController::titleChanged, this, [this] { refreshBar(); });
    connect(vc, &ViewController::navigationItemChanged, this, [this] { refreshBar(); });
    // A screen deleted by someone else simply leaves the stack.
    connect(
        vc, &QObject::destroyed, this, [this] { showTop(); }, Qt::QueuedConnection);
}

void NavigationController::release(ViewController *vc)
{
    // Disconnecting first keeps the later deletion from queueing a showTop; deleteLater keeps the
    // screen alive until control returns to the event loop.
    disconnect(vc, nullptr, this, nullptr);
    m_stackWidget->removeWidget(vc);
    vc->hide();
    vc->deleteLater();
}

void NavigationController::prune()
{
    m_stack.removeIf([](const QPointer<ViewController> &vc) { return vc.isNull(); });
}

void NavigationController::pushViewController(ViewController *vc)
{
    if (!vc)
        return;
    prune();
    // Rejects a screen already on the stack, the controller itself or one of its ancestors, which
    // would make the widget tree loop; only a log line reports it.
    if (m_stack.contains(vc) || vc == this || vc->isAncestorOf(this)) {
        Log::write(QStringLiteral("Pushing %1 on %2 twice is not supported")
                       .arg(vc->describe(), describe()));
        return;
    }
    // Taken before the append so the transition runs from the old top to the new one.
    ViewController *previous = topViewController();
    adopt(vc);
    m_stack.append(vc);
    if (isAppeared())
        transition(previous, vc, [this] { showTop(); });
    else
        showTop();
}

void NavigationController::popViewController()
{
    prune();
    // With fewer than two screens, the root is never popped.
    if (m_stack.size() < 2)
        return;
    QPointer<ViewController> popped = m_stack.takeLast();
    if (isAppeared())
        transition(popped, topViewController(), [this] { showTop(); });
    else
        showTop();
    if (popped)
        release(popped);
}

void NavigationController::popToRootViewController()
{
    prune();
    if (m_stack.size() < 2)
        return;
    // All screens above the root; the transition goes from the old top, the last of them, straight
    // to the root.
    const QList<QPointer<ViewController>> removed = m_stack.mid(1);
    m_stack.resize(1);
    if (isAppeared())
        transition(removed.last(), topViewController(), [this] { showTop(); });
    else
        showTop();
    for (const QPointer<ViewController> &vc : removed) {
        if (vc)
            release(vc);
    }
}

void NavigationController::setViewControllers(const QList<ViewController *> &screens)
{
    prune();
    const QList<QPointer<ViewController>> old = m_stack;
    ViewController *previousTop = topViewController();
    m_stack.clear();
    for (ViewController *vc : screens) {
        // Null entries, the controller itself and repeats are skipped, so the stack can end up
        // shorter than screens.
        if (!vc || vc == this || m_stack.contains(vc))
            continue;
        // Screens already on the stack keep their connections and are not adopted twice.
        if (!old.contains(vc))
            adopt(vc);
        m_stack.append(vc);
    }
    ViewController *newTop = topViewController();
    // Transitions only when the top changes; a reorder below an unchanged top just refreshes.
    if (isAppeared() && previousTop != newTop)
        transition(previousTop, newTop, [this] { showTop(); });
    else
        showTop();
    // Old screens missing from the new list are released; screens that are kept stay untouched.
    for (const QPointer<ViewController> &vc : old) {
        if (vc && !m_stack.contains(vc))
            release(vc);
    }
}

QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> out;
    for (const QPointer<ViewController> &vc : m_stack) {
        if (vc)
            out.append(vc);
    }
    return out;
}

ViewController *NavigationController::topViewController() const
{
    // Walks from the end and skips deleted screens, so a dead top reveals the one below even
    // without a prune.
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

QList<ViewController *> NavigationController::visibleChildViewControllers() const
{
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

void NavigationController::showTop()
{
    prune();
    // With an empty stack, the stack widget keeps its current page, but the bar is still
    // refreshed.
    if (ViewController *top = topViewController())
        m_stackWidget->setCurrentWidget(top);
    refreshBar();
}

void NavigationController::refreshBar()
{
    const QList<ViewController *> screens = viewControllers();
    ViewController *top = screens.isEmpty() ? nullptr : screens.last();
    m_bar->setTitle(top ? top->title() : QString());
    QList<BarButtonItem *> left = top ? top->leftBarButtonItems() : QList<BarButtonItem *>();
    // For example, with two screens, a top that has no left items and does not hide the back
    // button, and a screen below that names "Orders", the back item reads "→ Orders".
    if (top && left.isEmpty() && !top->hidesBackButton() && screens.size() > 1) {
        // A short title, so that the screen's own title has the room: the one the screen below
        // names for the way back to it, else «بازگشت»; never the whole title of that screen.
        const ViewController *below = screens.at(screens.size() - 2);
        QString back = below->backBarButtonTitle();
        if (back.isEmpty())
            back = DefaultBackTitle;
        // The arrow points to the leading side, where the back button sits.
        m_backItem->setText(QStringLiteral("→ ") + back);
        left.append(m_backItem);
    }
    m_bar->setItems(left, top ? top->rightBarButtonItems() : QList<BarButtonItem *>());
}

void NavigationController::setNavigationBarHidden(bool hidden)
{
    m_barHidden = hidden;
    // The vertical layout skips a hidden bar, so the stack widget takes its height.
    m_bar->setVisible(!hidden);
}

void NavigationController::setBarBackgroundColor(const QColor &color)
{
    // These setters only forward to the bar; nothing is stored here.
    m_bar->setBackgroundColor(color);
}

void NavigationController::setBarTitleColor(const QColor &color)
{
    m_bar->setTitleColor(color);
}

void NavigationController::setBarTitleFont(const QFont &font)
{
    m_bar->setTitleFont(font);
}

void NavigationController::setBarItemColor(const QColor &color)
{
    m_bar->setItemColor(color);
}

void NavigationController::setBarItemFont(const QFont &font)
{
    m_bar->setItemFont(font);
}

} // namespace platform
