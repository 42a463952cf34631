/*
 * Runs one application-wide event filter that turns left-button drags into QScroller input. Each
 * mouse event reaches windowEvent first, which runs the phase machine (Idle, Pressed, then Passive
 * or Dragging, and Claimed through claimDrag) and feeds the chosen scroller with handleInput. The
 * copies Qt then sends to widgets go to widgetEvent, which records the widget that got the press,
 * stops flinging views and eats releases and double clicks. The two levels share the press
 * position, the phase and the eat flags, and they match a widget event to its window event by
 * timestamp.
 */
#include "KineticScroll.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace platform {

namespace {

// How far below the press the release that ends the press lands: outside every widget, and
// straight down, so that no sideways swipe detector reads it as a swipe.
constexpr qreal FarAway = 1e6;

} // namespace

KineticScroll &KineticScroll::instance()
{
    // A QPointer, so that if the filter is destroyed, the next call makes and installs a new one;
    // qApp owns it.
    static QPointer<KineticScroll> filter;
    if (!filter) {
        filter = new KineticScroll;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
    return *filter;
}

void KineticScroll::enable(QWidget *target)
{
    if (!target || isEnabled(target))
        return;
    // The filter must exist before any view scrolls: these scrollers get their input only from the
    // handleInput calls in windowEvent.
    instance();
    QScroller *scroller = QScroller::scroller(target);
    QScrollerProperties props = scroller->scrollerProperties();
    // The drag distance is ours: the content moves from where the drag was recognised.
    props.setScrollMetric(QScrollerProperties::DragStartDistance, 0.0);
    // The content stops at its ends instead of going past them.
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::FrameRate,
                          QVariant::fromValue(QScrollerProperties::Fps60));
    scroller->setScrollerProperties(props);
}

bool KineticScroll::isEnabled(const QWidget *target)
{
    return target && QScroller::hasScroller(const_cast<QWidget *>(target));
}

bool KineticScroll::wheelScrollsPage(const QWidget *widget, const QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // A wheel turned mostly sideways, such as angle (120, 30), or any wheel with Shift or Alt,
    // belongs to the row itself.
    if (std::abs(angle.x()) > std::abs(angle.y()) ||
        (event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)))
        return false;
    // The search starts at the parent, so a scroll area that is the widget itself does not count;
    // a range of 0 to 0 means the content fits.
    for (const QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(w);
        if (area && area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum())
            return true;
    }
    return false;
}

int KineticScroll::wheelTowardsRowEnd(const QWheelEvent *event, bool rightToLeft)
{
    const QPoint angle = event->angleDelta();
    // With rightToLeft false, a tilt of x = -120 gives 120; a plain wheel turned towards the user
    // (y = -120) also gives 120, a positive value meaning towards the end.
    if (std::abs(angle.x()) > std::abs(angle.y()))
        return rightToLeft ? angle.x() : -angle.x();
    return -angle.y();
}

bool KineticScroll::isMoving(const QWidget *target)
{
    return isEnabled(target) &&
           QScroller::scroller(const_cast<QWidget *>(target))->state() != QScroller::Inactive;
}

void KineticScroll::stop(QWidget *target)
{
    if (isEnabled(target))
        QScroller::scroller(target)->stop();
}

void KineticScroll::claimDrag()
{
    KineticScroll &self = instance();
    // With no press under way there is nothing to claim.
    if (self.m_phase == Phase::Idle)
        return;
    const bool wasDragging = self.m_phase == Phase::Dragging;
    self.endDrag();
    // A running drag already sent the far-away release when it began, and a press that caught a
    // fling never reached a widget, so only a plain press is cancelled here.
    if (!wasDragging && !self.m_pressEaten)
        self.cancelPress();
    self.m_phase = Phase::Claimed;
    self.m_eatRelease = true;
}

void KineticScroll::contentRangeChanged(QWidget *target)
{
    if (isMoving(target))
        QScroller::scroller(target)->resendPrepareEvent();
}

bool KineticScroll::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Every mouse event reaches the window first, once; Qt then hands it to a widget (and
    // copies of it to the widget's parents).
    if (watched->isWindowType())
        return windowEvent(mouse);
    if (watched->isWidgetType() && !m_sending)
        return widgetEvent(static_cast<QWidget *>(watched), mouse);
    return false;
}

bool KineticScroll::windowEvent(QMouseEvent *mouse)
{
    switch (mouse->type()) {
    case QEvent::MouseButtonPress:
        // Other buttons, or a press with more than one button held, are swallowed during a drag or
        // claim and otherwise pass; they leave the phase as it is.
        if (mouse->button() != Qt::LeftButton || mouse->buttons() != Qt::LeftButton)
            return m_phase == Phase::Dragging || m_phase == Phase::Claimed;
        endDrag();
        m_phase = Phase::Pressed;
        m_pressGlobal = mouse->globalPosition();
        m_pressTime = qint64(mouse->timestamp());
        m_pressTarget = nullptr;
        // widgetEvent takes the next widget press with this timestamp as the press target.
        m_awaitingPressReceiver = true;
        m_pressEaten = false;
        m_eatRelease = false;
        return false;
    case QEvent::MouseMove: {
        if (!(mouse->buttons() & Qt::LeftButton))
            return false;
        if (m_phase == Phase::Claimed)
            return true;
        if (m_phase == Phase::Dragging) {
            QWidget *grabber = QWidget::mouseGrabber();
            // A missing scroller or target, or a grab by a widget other than the press target,
            // ends the drag; the rest of it reaches the widgets.
            if (!m_scroller || !m_dragTarget || (grabber && grabber != m_pressTarget)) {
                // Someone else took the drag over.
                endDrag();
                m_phase = Phase::Passive;
                return false;
            }
            m_scroller->handleInput(QScroller::InputMove,
                                    m_dragTarget->mapFromGlobal(mouse->globalPosition()),
                                    qint64(mouse->timestamp()));
            return true;
        }
        // Passive, Idle, or a press no widget received: the moves go to the widgets as usual.
        if (m_phase != Phase::Pressed || !m_pressTarget)
            return false;
        const QPointF delta = mouse->globalPosition() - m_pressGlobal;
        // The distance is |dx| + |dy|: with a start distance of 10, a move of (6, -5) gives 11 and
        // starts a drag.
        if (std::abs(delta.x()) + std::abs(delta.y()) < QApplication::startDragDistance())
            return false;
        const Qt::Orientation axis =
            std::abs(delta.x()) > std::abs(delta.y()) ? Qt::Horizontal : Qt::Vertical;
        // A sideways drag from an edge zone is left to the widget that owns the zone.
        QWidget *taker = axis == Qt::Horizontal && inEdgeZone() ? nullptr : takerFor(delta);
        if (!taker) {
            m_phase = Phase::Passive;
            return false;
        }
        m_phase = Phase::Dragging;
        m_dragTarget = taker;
        m_scroller = QScroller::scroller(taker);
        if (!m_pressEaten)
            cancelPress();
        m_eatRelease = true;
        if (m_dragTarget && m_scroller) {
            // From the press on, so that the content stays under the finger.
            m_scroller->handleInput(QScroller::InputPress,
                                    m_dragTarget->mapFromGlobal(m_pressGlobal), m_pressTime);
            m_scroller->handleInput(QScroller::InputMove,
                                    m_dragTarget->mapFromGlobal(mouse->globalPosition()),
                                    qint64(mouse->timestamp()));
        }
        // Returning true keeps every move of a drag from the widgets.
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (mouse->button() != Qt::LeftButton)
            return m_phase == Phase::Dragging || m_phase == Phase::Claimed;
        if (m_phase == Phase::Dragging && m_scroller && m_dragTarget) {
            // The fling: QScroller goes on from the speed of the last moves.
            m_scroller->handleInput(QScroller::InputRelease,
                                    m_dragTarget->mapFromGlobal(mouse->globalPosition()),
                                    qint64(mouse->timestamp()));
        }
        // A release ending a press that caught a fling is eaten too, so it is not a click.
        if (m_pressEaten)
            m_eatRelease = true;
        // widgetEvent eats only the widget release carrying this timestamp.
        m_releaseTime = qint64(mouse->timestamp());
        m_phase = Phase::Idle;
        m_dragTarget = nullptr;
        m_scroller = nullptr;
        return false; // Qt ends the press; the widget level eats the release
    default:
        return false;
    }
}

bool KineticScroll::widgetEvent(QWidget *widget, QMouseEvent *mouse)
{
    switch (mouse->type()) {
    case QEvent::MouseButtonPress: {
        // The widget Qt hands the window's press to (its copies to the parents follow).
        if (!m_awaitingPressReceiver || qint64(mouse->timestamp()) != m_pressTime)
            return false;
        m_awaitingPressReceiver = false;
        m_pressTarget = widget;
        // A press on a flinging view catches it.
        bool caught = false;
        // Every flinging scroller from the pressed widget up to the window is stopped, not only
        // the innermost.
        for (QWidget *w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            if (isEnabled(w) && QScroller::scroller(w)->state() == QScroller::Scrolling) {
                QScroller::scroller(w)->stop();
                caught = true;
            }
        }
        if (!caught)
            return false;
        m_pressEaten = true;
        mouse->accept();
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // A double click that comes with a press that caught a fling is eaten along with that
        // press.
        if (!m_pressEaten || m_phase == Phase::Idle)
            return false;
        mouse->accept();
        return true;
    case QEvent::MouseButtonRelease:
        if (!m_eatRelease || mouse->button() != Qt::LeftButton ||
            qint64(mouse->timestamp()) != m_releaseTime) {
            return false;
        }
        m_eatRelease = false;
        mouse->accept();
        return true;
    default:
        return false;
    }
}

QWidget *KineticScroll::takerFor(QPointF delta) const
{
    // The same test as the axis choice in windowEvent: a tie counts as vertical.
    const bool horizontal = std::abs(delta.x()) > std::abs(delta.y());
    // The finger moving up or left takes the content towards its end.
    const qreal towardsEnd = horizontal ? -delta.x() : -delta.y();
    QWidget *along = nullptr;
    for (QWidget *w = m_pressTarget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!isEnabled(w) || !w->isVisible())
            continue;
        QScrollPrepareEvent probe(w->mapFromGlobal(m_pressGlobal));
        // The event starts ignored, so acceptance means the view answered with its range and
        // position.
        probe.ignore();
        QCoreApplication::sendEvent(w, &probe);
        if (!probe.isAccepted())
            continue;
        const QRectF range = probe.contentPosRange();
        // A view whose content fits along the drag's axis cannot take it.
        if ((horizontal ? range.width() : range.height()) <= 0)
            continue;
        const qreal pos = horizontal ? probe.contentPos().x() : probe.contentPos().y();
        const qreal first = horizontal ? range.left() : range.top();
        const qreal last = horizontal ? range.right() : range.bottom();
        // Finger moving up by 30: towardsEnd is 30; at position 0 in a range of 0 to 500 the view
        // takes the drag, while at 500 it is kept only as a fallback.
        if (towardsEnd > 0 ? pos < last : pos > first)
            return w;
        // At its end that way: a view around it that can still move takes the drag.
        if (!along)
            along = w;
    }
    // When no view on the chain can still move that way, the innermost enabled view at its end
    // takes the drag, so the drag still reaches no widget.
    return along;
}

bool KineticScroll::inEdgeZone() const
{
    for (QWidget *w = m_pressTarget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        // A missing property reads as 0, which leaves that edge without a zone.
        const int left = w->property(EdgeSwipeLeft).toInt();
        const int right = w->property(EdgeSwipeRight).toInt();
        if (left <= 0 && right <= 0)
            continue;
        const QPointF at = w->mapFromGlobal(m_pressGlobal);
        // With a right zone of 20 on a widget 400 wide, a press at x = 380 or beyond is in the
        // zone.
        if ((left > 0 && at.x() < left) || (right > 0 && at.x() >= w->width() - right))
            return true;
    }
    return false;
}

void KineticScroll::cancelPress()
{
    QPointer<QWidget> target = m_pressTarget;
    if (!target)
        return;
    const QPointF global = m_pressGlobal + QPointF(0, FarAway);
    const QPointF local = target->mapFromGlobal(global);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, Qt::LeftButton,
                        Qt::NoButton, QGuiApplication::keyboardModifiers());
    // The flag is cleared after sendEvent returns, so only this synchronous release passes the
    // widget level untouched.
    m_sending = true;
    QCoreApplication::sendEvent(target, &release);
    m_sending = false;
}

void KineticScroll::endDrag()
{
    // Only a running drag stops its scroller; a fling left by an earlier release keeps moving.
    if (m_phase == Phase::Dragging && m_scroller)
        m_scroller->stop();
    m_dragTarget = nullptr;
    m_scroller = nullptr;
}

} // namespace platform
