/*
 * Holds a root page and up to two side menus, each in its own container, over a cover that dims
 * the page and closes the menus when tapped. setOpen flips a side's open flag, moves focus, tells
 * BackKeys, runs the view transitions and, while on screen, starts a frame timer; step moves each
 * side's shown fraction toward 0 or 1, and relayout places the containers and the cover from those
 * fractions. Swipes come through an application-wide event filter: a press at an edge is held
 * until a move either opens the menu or hands the press back, and an outward drag while open
 * closes it. Opening one side closes the other.
 */
#include "SideMenuController.h"

#include "BackKeys.h"
#include "KineticScroll.h"
#include "Timer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Menu width when none is set: the view's width less this margin, at most DefaultMaxWidth. A view
// 320 wide gives min(276, 300) = 276.
constexpr int DefaultMargin = 44;
constexpr int DefaultMaxWidth = 300;
// The slide timer's interval; each tick step moves a side by FrameMs / SlideMs of the way.
constexpr int FrameMs = 16;

// The colour over the page while a menu is open; a tap on it closes the menu.
class Cover final : public QWidget
{
public:
    explicit Cover(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("sideMenuCover"));
    }

    // onTap is set by the controller to close both menus; color is rewritten by each relayout and
    // already carries the faded alpha.
    std::function<void()> onTap;
    QColor color;

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        // Nothing is painted while the colour is unset or clear, but the cover still takes the
        // presses.
        if (color.isValid() && color.alpha() > 0)
            QPainter(this).fillRect(rect(), color);
    }
    // Accepting the press keeps it from the page below and brings the release back to this widget.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Only a left-button release inside the cover is a tap; a press dragged off the cover
        // before release closes nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap) {
            onTap();
        }
    }
};

} // namespace

SideMenuController::SideMenuController(QWidget *parent)
    : ViewController(parent)
    , m_cover(new Cover(this))
    , m_slide(new Timer(this))
{
    m_cover->hide();
    static_cast<Cover *>(m_cover)->onTap = [this] { hideSideViews(); };
    m_left.container = new QWidget(this);
    m_right.container = new QWidget(this);
    m_left.container->setObjectName(QStringLiteral("leftViewContainer"));
    m_right.container->setObjectName(QStringLiteral("rightViewContainer"));
    m_left.container->hide();
    m_right.container->hide();
    m_slide->onTimeout = [this] { step(); };
    // Installed on the whole application so presses on the window and on any child are seen before
    // their widget gets them; removed in the destructor.
    qApp->installEventFilter(this);
}

SideMenuController::~SideMenuController()
{
    // The application may already be gone when the controller is destroyed.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void SideMenuController::setRootView(QWidget *view)
{
    // Setting the same root again does nothing, so it is neither hidden nor deleted.
    if (view == m_root)
        return;
    QPointer<QWidget> old = m_root;
    m_root = view;
    if (view) {
        // The new root is reparented here and lowered so the cover and the menu containers stay
        // above it.
        view->setParent(this);
        view->show();
        view->lower();
    }
    if (old) {
        old->hide();
        // The old root belongs to the controller and is deleted later; a caller must not keep
        // using it.
        old->deleteLater();
    }
    if (auto *vc = qobject_cast<ViewController *>(view)) {
        vc->loadViewIfNeeded();
        // A root set while the controller is already on screen gets its appearing transition now.
        if (isAppeared())
            transition(nullptr, vc, {});
    }
    relayout();
}

void SideMenuController::setSideView(Side &side, QWidget *view)
{
    if (view == side.view)
        return;
    QPointer<QWidget> old = side.view;
    side.view = view;
    if (view) {
        // Laid out when its side first comes out (relayout shows it): a closed menu costs
        // the start of the page nothing but its making.
        view->setParent(side.container);
        // Shown at once only if its container is already out, that is, its side is open or still
        // sliding.
        if (side.container->isVisible())
            view->show();
        if (auto *vc = qobject_cast<ViewController *>(view))
            vc->loadViewIfNeeded();
    }
    if (old) {
        auto *oldVc = qobject_cast<ViewController *>(old.data());
        // An outgoing view of an open side on screen gets a disappearing transition and is hidden
        // when it ends.
        if (oldVc && side.open && isAppeared())
            transition(oldVc, nullptr, [old] { old->hide(); });
        // The transition can run code that deletes the old view; the guarded pointer is checked
        // again before touching it.
        if (old) {
            old->hide();
            old->deleteLater();
        }
    }
    if (auto *vc = qobject_cast<ViewController *>(view); vc && side.open && isAppeared())
        transition(nullptr, vc, {});
    // Taking away the view of an open side closes that side, since nothing is left to show.
    if (!view && side.open)
        setOpen(side, false);
    relayout();
}

void SideMenuController::setLeftView(QWidget *view)
{
    setSideView(m_left, view);
}

void SideMenuController::setRightView(QWidget *view)
{
    setSideView(m_right, view);
}

void SideMenuController::setLeftViewWidth(int width)
{
    m_left.width = width;
    relayout();
}

void SideMenuController::setRightViewWidth(int width)
{
    m_right.width = width;
    relayout();
}

void SideMenuController::setLeftViewCoverColor(const QColor &color)
{
    m_left.coverColor = color;
    relayout();
}

void SideMenuController::setRightViewCoverColor(const QColor &color)
{
    m_right.coverColor = color;
    relayout();
}

void SideMenuController::showLeftView()
{
    setOpen(m_left, true);
}

void SideMenuController::hideLeftView()
{
    setOpen(m_left, false);
}

void SideMenuController::toggleLeftView()
{
    setOpen(m_left, !m_left.open);
}

void SideMenuController::showRightView()
{
    setOpen(m_right, true);
}

void SideMenuController::hideRightView()
{
    setOpen(m_right, false);
}

void SideMenuController::toggleRightView()
{
    setOpen(m_right, !m_right.open);
}

void SideMenuController::hideSideViews()
{
    // Closing the left side can run transitions and signals that destroy this controller; the
    // right is closed only if it survives.
    QPointer<SideMenuController> self(this);
    setOpen(m_left, false);
    if (self)
        setOpen(m_right, false);
}

void SideMenuController::setSwipeGestureEnabled(bool enabled)
{
    m_swipeEnabled = enabled;
    relayout();
}

QWidget *SideMenuController::coverView() const
{
    return m_cover;
}

bool SideMenuController::isSliding() const
{
    return m_slide->isActive();
}

void SideMenuController::setOpen(Side &side, bool open)
{
    if (open && !side.view)
        return; // nothing to show on that side
    if (side.open == open)
        return;
    // One menu at a time: opening a side closes the other.
    Side &other = &side == &m_left ? m_right : m_left;
    QPointer<SideMenuController> self(this);
    // The other side is closed first, so its view disappears before this one appears.
    if (open && other.open)
        setOpen(other, false);
    if (!self)
        return;

    side.open = open;
    // While either side is open a back key closes both; BackKeys hears the overlay closed only
    // once both are shut.
    if (m_left.open || m_right.open)
        BackKeys::overlayOpened(this, [this] { hideSideViews(); });
    else
        BackKeys::overlayClosed(this);
    // On screen the menu slides; otherwise it is simply where it belongs.
    if (isVisible()) {
        // A running slide just continues: step reads each side's open flag afresh every tick.
        if (!m_slide->isActive())
            m_slide->start(FrameMs, true);
    } else {
        // Off screen the fraction jumps to its end, so the next relayout puts the menu fully in or
        // out.
        side.shown = open ? 1 : 0;
    }
    auto *vc = qobject_cast<ViewController *>(side.view.data());
    const auto swap = [this] { relayout(); };
    // relayout runs as the transition's swap, or at once when there is no view controller or the
    // controller is not on screen.
    if (vc && isAppeared())
        transition(open ? nullptr : vc, open ? vc : nullptr, swap);
    else
        swap();
    if (!self)
        return;
    if (open)
        takeKeys(side);
    else
        giveKeysBack(side);
    emit sideViewVisibilityChanged();
}

namespace {

// True when widget is view or lies inside it; false when either is null.
bool within(const QWidget *view, const QWidget *widget)
{
    return view && widget && (widget == view || view->isAncestorOf(widget));
}

// The widgets of a view that Tab stops at, in the window's focus order.
QList<QWidget *> tabStops(QWidget *view)
{
    QList<QWidget *> stops;
    if (!view)
        return stops;
    QWidget *w = view;
    // Walks the focus chain once round from the view, stopping when it comes back to the view or
    // ends.
    do {
        if (within(view, w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisible())
            stops.append(w);
        w = w->nextInFocusChain();
    } while (w && w != view);
    return stops;
}

} // namespace

void SideMenuController::takeKeys(const Side &side)
{
    QWidget *focus = QApplication::focusWidget();
    // Nothing to do when focus is already inside the menu.
    if (!side.view || within(side.view, focus))
        return;
    // Only focus that was inside this controller is remembered, so giveKeysBack returns it to the
    // page and nowhere else.
    if (isAncestorOf(focus))
        m_keysBefore = focus;
    const QList<QWidget *> stops = tabStops(side.view);
    (stops.isEmpty() ? side.view.data() : stops.first())->setFocus(Qt::OtherFocusReason);
}

void SideMenuController::giveKeysBack(const Side &side)
{
    QWidget *focus = QApplication::focusWidget();
    const QPointer<QWidget> before = std::exchange(m_keysBefore, nullptr);
    // Focus goes back only if nothing holds it or it is still in the closing menu; a widget that
    // took focus meanwhile keeps it. The remembered widget is cleared either way.
    if ((!focus || within(side.view, focus)) && before && before->isVisible())
        before->setFocus(Qt::OtherFocusReason);
}

bool SideMenuController::focusNextPrevChild(bool next)
{
    const Side *side = m_right.open ? &m_right : m_left.open ? &m_left : nullptr;
    if (!side || !side->view)
        return ViewController::focusNextPrevChild(next);
    // Tab goes round the open menu: the page lies under its cover.
    const QList<QWidget *> stops = tabStops(side->view);
    // A menu with no stops swallows Tab, so focus never reaches the covered page.
    if (stops.isEmpty())
        return true;
    const qsizetype count = stops.size();
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    // With count 3: Tab from 2 gives (2+1)%3 = 0, Backtab from 0 gives (0+2)%3 = 2. Focus outside
    // the menu (at −1) goes to the first stop, or the last going back.
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    stops.at(to)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void SideMenuController::step()
{
    const qreal stepSize = qreal(FrameMs) / SlideMs;
    bool moving = false;
    for (Side *side : {&m_left, &m_right}) {
        const qreal target = side->open ? 1 : 0;
        // Clamped so shown lands exactly on 0 or 1, which makes the stop test below exact.
        side->shown = side->shown < target ? std::min(target, side->shown + stepSize)
                                           : std::max(target, side->shown - stepSize);
        moving = moving || side->shown != target;
    }
    if (!moving)
        m_slide->stop();
    relayout();
}

int SideMenuController::widthOf(const Side &side) const
{
    // A negative width means none was set.
    if (side.width >= 0)
        return side.width;
    // Clamped at 0: a view 30 wide gives min(−14, 300), so 0.
    return std::max(0, std::min(width() - DefaultMargin, DefaultMaxWidth));
}

bool SideMenuController::atRightEdge(const Side &side) const
{
    // The left side sits at the right edge exactly when isLeftViewAtRightEdge is true; the right
    // side is always on the opposite edge.
    return (&side == &m_left) == isLeftViewAtRightEdge();
}

void SideMenuController::relayout()
{
    // The edges a swipe opens a menu from are left to it: drags that start there scroll
    // nothing under the finger.
    int leftZone = 0;
    int rightZone = 0;
    for (const Side *side : {&m_left, &m_right}) {
        if (side->view && m_swipeEnabled)
            (atRightEdge(*side) ? rightZone : leftZone) = EdgeWidth;
    }
    setProperty(KineticScroll::EdgeSwipeLeft, leftZone);
    setProperty(KineticScroll::EdgeSwipeRight, rightZone);

    const QRect all = rect();
    if (m_root)
        m_root->setGeometry(all);

    // The cover follows the menu that is drawn furthest in.
    const Side *drawn = m_left.shown >= m_right.shown ? &m_left : &m_right;
    // The cover is up as soon as a side opens, before its slide has moved, and stays until the
    // closing side's fraction reaches 0.
    const bool covering = drawn->shown > 0 || m_left.open || m_right.open;
    auto *cover = static_cast<Cover *>(m_cover);
    QColor color = drawn->coverColor;
    // An ease-out curve, so the slide starts quickly and settles softly.
    const auto eased = [](qreal t) { return 1 - (1 - t) * (1 - t) * (1 - t); };
    // At shown 0.5 eased gives 1 − 0.125 = 0.875, so the alpha is the colour's own alpha ×
    // CoverOpacity × 0.875.
    color.setAlphaF(color.alphaF() * CoverOpacity * eased(drawn->shown));
    cover->color = color;
    cover->setGeometry(all);
    cover->setVisible(covering);
    if (covering)
        cover->raise();
    cover->update();

    for (Side *side : {&m_left, &m_right}) {
        const int w = std::min(widthOf(*side), all.width());
        const QSize size(w, all.height());
        // With w 276 and shown 0.5, inside = round(276 × 0.875) = 242: a left-edge menu sits at x
        // −34, a right-edge one at width − 242.
        const int inside = int(std::lround(w * eased(side->shown)));
        const int x = atRightEdge(*side) ? all.width() - inside : inside - w;
        side->container->setGeometry(QRect(QPoint(x, 0), size));
        if (side->view) {
            side->view->setGeometry(QRect(QPoint(0, 0), size));
            // Called on every relayout with the menu's size, every frame of a slide included.
            if (side == &m_left)
                leftViewWillLayoutSubviewsWithSize(size);
            else
                rightViewWillLayoutSubviewsWithSize(size);
        }
        const bool visible = side->view && (side->open || side->shown > 0);
        if (visible && side->view->isHidden())
            side->view->show();
        side->container->setVisible(visible);
        // Raised above the cover, so the menu gets its presses and the cover lies between it and
        // the page.
        if (visible)
            side->container->raise();
    }
}

QList<ViewController *> SideMenuController::visibleChildViewControllers() const
{
    QList<ViewController *> out;
    // The root always counts; a side view only while its side is open.
    if (auto *vc = qobject_cast<ViewController *>(m_root.data()))
        out.append(vc);
    for (const Side *side : {&m_left, &m_right}) {
        if (auto *vc = qobject_cast<ViewController *>(side->view.data()); vc && side->open)
            out.append(vc);
    }
    return out;
}

void SideMenuController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    relayout();
}

void SideMenuController::changeEvent(QEvent *event)
{
    ViewController::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        relayout();
}

bool SideMenuController::ownsPoint(const QPoint &global) const
{
    // The widget under the finger is this screen's (no alert, toast or presented screen lies
    // over it there).
    QWidget *top = window();
    QWidget *under = top ? top->childAt(top->mapFromGlobal(global)) : nullptr;
    return under && (under == this || isAncestorOf(under));
}

void SideMenuController::handBack(QMouseEvent *event)
{
    // The held press, then the event that decided, go where they were meant to go.
    const std::unique_ptr<EdgePress> edge = std::move(m_edge);
    // The target can have been destroyed since the press; then both events are dropped.
    if (!edge->target)
        return;
    const std::unique_ptr<QMouseEvent> follow(event->clone());
    // m_handingBack lets the event filter pass these two events without looking at them.
    m_handingBack = true;
    QCoreApplication::sendEvent(edge->target, edge->press.get());
    if (edge->target)
        QCoreApplication::sendEvent(edge->target, follow.get());
    m_handingBack = false;
}

bool SideMenuController::mouseEvent(QObject *watched, QMouseEvent *event, bool fromWindow)
{
    const QPoint global = event->globalPosition().toPoint();
    const QPoint pos = mapFromGlobal(global);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A press seen on the window marks the sequence as watched there, so widget copies of it
        // are ignored until the release.
        m_windowSequence = fromWindow;
        m_closing = nullptr;
        m_edge.reset();
        if (event->button() != Qt::LeftButton || !m_swipeEnabled || !isVisible() ||
            !ownsPoint(global)) {
            return false;
        }
        // While a menu is open a press is only noted as the start of a possible closing swipe and
        // goes on to its widget.
        if (m_left.open || m_right.open) {
            m_closing = m_left.open ? &m_left : &m_right;
            m_closeStart = pos;
            return false;
        }
        for (Side *side : {&m_left, &m_right}) {
            const bool inEdge =
                atRightEdge(*side) ? pos.x() >= width() - EdgeWidth : pos.x() < EdgeWidth;
            if (!side->view || !inEdge)
                continue;
            m_edge = std::make_unique<EdgePress>();
            m_edge->side = side;
            m_edge->start = pos;
            m_edge->target = watched;
            m_edge->press.reset(event->clone());
            // The press is swallowed and kept; unless a swipe opens the menu it is replayed later.
            return true;
        }
        return false;
    }
    case QEvent::MouseMove: {
        if (m_edge) {
            if (m_edge->opened)
                return true;
            const QPoint delta = pos - m_edge->start;
            const int inward = atRightEdge(*m_edge->side) ? -delta.x() : delta.x();
            const int across = std::abs(delta.y());
            // Opens once the inward travel reaches SwipeDistance and beats the vertical travel; 30
            // in and 10 down opens if SwipeDistance is at most 30.
            if (inward >= SwipeDistance && inward > across) {
                m_edge->opened = true;
                KineticScroll::claimDrag();
                setOpen(*m_edge->side, true);
            } else if (across >= QApplication::startDragDistance() && across > std::abs(inward)) {
                handBack(event); // a scroll that began at the edge
            }
            // Moves are swallowed until the gesture is decided, and after opening the rest of the
            // drag stays here.
            return true;
        }
        if (m_closing) {
            const QPoint delta = pos - m_closeStart;
            const int outward = atRightEdge(*m_closing) ? delta.x() : -delta.x();
            if (outward >= SwipeDistance && outward > std::abs(delta.y())) {
                Side *side = m_closing;
                // Cleared before setOpen so one drag closes only once.
                m_closing = nullptr;
                setOpen(*side, false);
            }
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (fromWindow)
            m_windowSequence = false;
        m_closing = nullptr;
        if (!m_edge)
            return false;
        // A release before any decision was a tap at the edge, so the press and release reach
        // their target as usual.
        if (!m_edge->opened)
            handBack(event); // a tap at the edge
        m_edge.reset();
        return true;
    }
    default:
        return false;
    }
}

bool SideMenuController::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Events being handed back, and every non-mouse event, go to the base filter untouched.
    if (m_handingBack || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
                          type != QEvent::MouseButtonRelease)) {
        return ViewController::eventFilter(watched, event);
    }
    // Real input reaches the window before any widget: it is watched there. Events sent
    // straight to a widget of this screen are watched there, once.
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (watched->isWindowType()) {
        // Only this controller's own window counts, and only while the controller is visible.
        if (!isVisible() || watched != window()->windowHandle())
            return false;
        return mouseEvent(watched, mouse, true);
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (m_windowSequence || !widget || (widget != this && !isAncestorOf(widget)))
        return false;
    // A widget's mouse event passed up to its parents comes by again with the same type and
    // timestamp; only the first is acted on.
    if (type == m_lastWidgetEvent && mouse->timestamp() == m_lastWidgetTimestamp)
        return false; // the same event passed on to a parent
    m_lastWidgetEvent = type;
    m_lastWidgetTimestamp = mouse->timestamp();
    return mouseEvent(watched, mouse, false);
}

} // namespace platform
