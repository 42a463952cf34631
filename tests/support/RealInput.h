#pragma once

// Mouse and wheel input that takes the platform's own road: mouse events enter through the
// window system interface (QTest's window functions), so that Qt picks the widget under the
// pointer, keeps the press's implicit grab and lets application-wide filters see them as they
// see a real mouse; wheel events are handed to the window, which passes them to the widget
// under the pointer and on to its parents as it does for a real wheel. Positions are in the
// given widget's coordinates.

#include "TestSupport.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace realinput {

// Milliseconds between two moves of a drag; real time passes between them, as it does for a
// finger, so that what follows the finger on every frame can follow it.
constexpr int StepMs = 16;

inline QWindow *windowOf(QWidget *widget)
{
    return widget->window()->windowHandle();
}

inline QPoint inWindow(QWidget *widget, QPoint pos)
{
    return windowOf(widget)->mapFromGlobal(widget->mapToGlobal(pos));
}

inline void press(QWidget *widget, QPoint pos)
{
    QTest::mousePress(windowOf(widget), Qt::LeftButton, {}, inWindow(widget, pos));
}

inline void moveTo(QWidget *widget, QPoint pos, int ms = StepMs)
{
    QTest::qWait(ms);
    QTest::mouseMove(windowOf(widget), inWindow(widget, pos), ms);
}

inline void release(QWidget *widget, QPoint pos, int ms = StepMs)
{
    QTest::qWait(ms);
    QTest::mouseRelease(windowOf(widget), Qt::LeftButton, {}, inWindow(widget, pos), ms);
}

// A press and release at one place.
inline void click(QWidget *widget, QPoint pos)
{
    QTest::mouseClick(windowOf(widget), Qt::LeftButton, {}, inWindow(widget, pos));
}

// Whether a finger at pos of the widget lands on it: the widget shows in a shown window and
// nothing else (a sibling, an overlay, the edge of a scrolled area) lies over that point.
inline ::testing::AssertionResult reachable(QWidget *widget, QPoint pos)
{
    const auto describe = [](const QWidget *w) {
        return std::string(w->metaObject()->className()) + " \"" + w->objectName().toStdString() +
               "\"";
    };
    if (!widget)
        return ::testing::AssertionFailure() << "no widget to tap";
    if (!widget->isVisible() || !windowOf(widget) || !windowOf(widget)->isVisible())
        return ::testing::AssertionFailure() << describe(widget) << " is not shown";
    if (!widget->rect().contains(pos))
        return ::testing::AssertionFailure() << "the point is outside " << describe(widget);
    QWidget *top = widget->window();
    QWidget *under = top->childAt(top->mapFromGlobal(widget->mapToGlobal(pos)));
    if (under != widget && !widget->isAncestorOf(under)) {
        return ::testing::AssertionFailure()
               << describe(widget) << " is covered there by "
               << (under ? describe(under) : std::string("nothing of its window"));
    }
    return ::testing::AssertionSuccess();
}

// Scrolls every scrolled area the widget lies in so that it comes into view, as the customer
// scrolls to what they are about to tap.
inline void scrollIntoView(QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(widget);
    }
}

// Where a finger taps the widget: at pos, or else at the middle of what shows of it.
inline QPoint tapPoint(QWidget *widget, QPoint pos)
{
    if (pos.x() >= 0 || !widget)
        return pos;
    const QRect shown = widget->visibleRegion().boundingRect();
    return shown.isEmpty() ? widget->rect().center() : shown.center();
}

// A customer's double click on the widget (at pos, or the middle of what shows of it): two
// clicks at one place, the second within the double-click interval, so that Qt reports it as a
// double click; what the first click causes (a new screen laid out) is handled before the
// second comes, as in the moment between a customer's two clicks.
inline void doubleClick(QWidget *widget, QPoint pos = QPoint(-1, -1))
{
    QWindow *window = windowOf(widget);
    const QPoint at = inWindow(widget, tapPoint(widget, pos));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    // QTest moves its clock past the interval after each click; a customer's second click
    // comes a tenth of a second after the first.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - 100;
    testsupport::pump(1);
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    testsupport::pump(1);
}

// A finger's tap on the widget (at pos, or the middle of what shows of it) through the window,
// once the widget shows there and nothing covers it (a test fails when that does not come
// about); the events it causes are handled before it returns.
inline void tap(QWidget *widget, QPoint pos = QPoint(-1, -1))
{
    const QPointer<QWidget> target(widget);
    testsupport::waitUntil(
        [&] { return target && bool(reachable(target, tapPoint(target, pos))); }, 5000);
    if (const ::testing::AssertionResult can = reachable(target, tapPoint(target, pos)); !can) {
        ADD_FAILURE() << can.message();
        return;
    }
    click(target, tapPoint(target, pos));
    testsupport::pump(1);
}

// The same tap after scrolling the widget into view (again while it is being laid out).
inline void tapInView(QWidget *widget, QPoint pos = QPoint(-1, -1))
{
    const QPointer<QWidget> target(widget);
    testsupport::waitUntil(
        [&] {
            scrollIntoView(target);
            return target && bool(reachable(target, tapPoint(target, pos)));
        },
        2000);
    tap(target, pos);
}

// Press at from, move to to in even steps, rest there for restMs (0: not at all) and let go.
// The points are where widget is at the press; the finger does not follow the widget when
// the drag moves it.
inline void slide(QWidget *widget, QPoint from, QPoint to, int steps, int restMs)
{
    QWindow *window = windowOf(widget);
    const QPoint start = inWindow(widget, from);
    const QPoint end = inWindow(widget, to);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    for (int i = 1; i <= steps; ++i) {
        QTest::qWait(StepMs);
        QTest::mouseMove(window, start + (end - start) * i / steps, StepMs);
    }
    if (restMs > 0) {
        QTest::qWait(restMs);
        QTest::mouseMove(window, end, restMs);
    }
    QTest::qWait(StepMs);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end, StepMs);
}

// A finger that slides and lets go while moving: a fling when the steps are long.
inline void drag(QWidget *widget, QPoint from, QPoint to, int steps = 10)
{
    slide(widget, from, to, steps, 0);
}

// A finger that slides and rests before it lets go: no fling.
inline void dragAndRest(QWidget *widget, QPoint from, QPoint to, int steps = 10)
{
    slide(widget, from, to, steps, 300);
}

// Types the text into the widget that has (or takes) the focus, one key press and release per
// character, each carrying its character as a keyboard does (Persian letters too, which
// QTest::keyClicks cannot send).
inline void type(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// One wheel turn over pos of widget: angle in eighths of a degree (120 = one notch; y > 0 turns
// away from the user, x > 0 tilts left).
inline void wheel(QWidget *widget, QPoint pos, QPoint angle, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *top = widget->window();
    QWindow *window = top->windowHandle();
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    QWheelEvent event(window->mapFromGlobal(global), global, QPoint(), angle, Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    // As the window system delivers it (sendEvent would mark it as sent by the program, and
    // Qt does not pass such wheel events on to the parents).
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::instance()->notify(window, &event);
}

// The focus goes to another window (another application, such as the browser) and back to
// the window: the window system's own activation road. True when both windows became active.
inline bool leaveAndComeBack(QWidget *window)
{
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.windowHandle()->requestActivate();
    if (!QTest::qWaitForWindowActive(&elsewhere))
        return false;
    QCoreApplication::processEvents();
    window->windowHandle()->requestActivate();
    return QTest::qWaitForWindowActive(window);
}

} // namespace realinput
