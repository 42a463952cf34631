#pragma once

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

class QMouseEvent;
class QWheelEvent;
class QScroller;
class QWidget;

namespace platform {

// Drag scrolling with momentum for the whole application, as a finger scrolls a phone screen.
// A view made scrollable with enable() scrolls when the customer drags anywhere on it, its
// children included, and flings on after the release (QScroller's kinetic scrolling). The
// view answers QScrollPrepareEvent with its content range and QScrollEvent with the new
// position; the viewport of a QAbstractScrollArea does both by itself.
//
// One drag scrolls one view. A press and release that moves less than the drag distance is an
// ordinary click. Once the mouse has moved that far, the drag goes to the innermost enabled
// view under the press that can scroll along the drag's main axis: a horizontal row takes
// sideways drags and its page the vertical ones; a view whose content fits takes none; a view
// already at its end in the drag's direction leaves the drag to a view around it that can
// still move that way (a list at its top lets the page above it come back). When a
// view takes the drag, the widget that had the press gets a release far away (as Qt's own
// flick gesture does; straight below the press), so that the buttons, taps and swipes under
// the finger do not fire, and the rest of the drag reaches no widget. A drag no view takes goes
// on to the widgets as usual. A press on a view that is still flinging stops it, and is not
// a click.
//
// Edge swipes: a widget that opens something with a sideways drag from its left or right edge
// (a side menu) sets the int property EdgeSwipeLeft or EdgeSwipeRight to the width of that
// edge zone, in pixels. A sideways drag that starts in such a zone of the widget or of one of
// its ancestors is left to it and scrolls nothing. When the widget acts on the drag it calls
// claimDrag(), so that the widget under the finger does not take the release as a tap. A
// widget that takes the mouse with QWidget::grabMouse() during a drag also takes the drag
// over: the content stops where it is.
class KineticScroll final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *EdgeSwipeLeft = "edgeSwipeLeft";
    static constexpr const char *EdgeSwipeRight = "edgeSwipeRight";

    // Makes target scroll by dragging; the scroller goes with the target.
    static void enable(QWidget *target);
    [[nodiscard]] static bool isEnabled(const QWidget *target);
    // Moving: dragged or flinging.
    [[nodiscard]] static bool isMoving(const QWidget *target);
    // Stops a fling (or a drag) where the content is.
    static void stop(QWidget *target);
    // The drag under way belongs to the caller (a side menu that a swipe opens): whatever it
    // scrolled stops where it is, the widget that had the press gets the far-away release,
    // and the rest of the drag, its release included, reaches no widget.
    static void claimDrag();
    // To call when the content size changes while it moves, so that a fling uses the new
    // range.
    static void contentRangeChanged(QWidget *target);
    // The wheel over something that moves sideways (a row, a slide show, a strip of titles).
    // The plain up-and-down wheel belongs to the page the widget lies on when that page scrolls
    // up and down (a scroll area around it whose content is taller than it): the wheel then
    // always scrolls the page, wherever the pointer rests, and the row moves with a sideways
    // tilt, Shift (or Alt) with the wheel, and drags.
    [[nodiscard]] static bool wheelScrollsPage(const QWidget *widget, const QWheelEvent *event);
    // Eighths of a degree the wheel turned towards the end of a sideways row: tilted towards
    // the reading end, or turned towards the customer (down the page).
    [[nodiscard]] static int wheelTowardsRowEnd(const QWheelEvent *event, bool rightToLeft);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase { Idle, Pressed, Passive, Dragging, Claimed };

    KineticScroll() = default;
    static KineticScroll &instance();
    bool windowEvent(QMouseEvent *mouse);
    bool widgetEvent(QWidget *widget, QMouseEvent *mouse);
    // The view that takes a drag that has moved by delta, or nullptr.
    [[nodiscard]] QWidget *takerFor(QPointF delta) const;
    [[nodiscard]] bool inEdgeZone() const;
    void cancelPress();
    void endDrag();

    Phase m_phase = Phase::Idle;
    QPointer<QWidget> m_pressTarget;
    QPointF m_pressGlobal;
    qint64 m_pressTime = 0;
    qint64 m_releaseTime = 0;
    bool m_awaitingPressReceiver = false;
    bool m_pressEaten = false;
    bool m_eatRelease = false;
    bool m_sending = false;
    QPointer<QWidget> m_dragTarget;
    QPointer<QScroller> m_scroller;
};

} // namespace platform
