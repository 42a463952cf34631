/*
 * Checks how drag scrolling shares gestures with other parties. One party is a window that opens a
 * menu on a sideways swipe from its left edge and claims the drag. The other is a widget that
 * grabs the mouse partway through a drag. The fixture watches every press and move inside the
 * window through an application-wide event filter. It never consumes them, so the scroller sees
 * the same events.
 */
#include <support/RealInput.h>

#include <platform/KineticScroll.h>

#include <support/TestSupport.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using platform::KineticScroll;

namespace {

// A strip that scrolls sideways, full of one wide button, in a window whose edges open menus:
// a sideways drag that starts within 20 points of the left edge and goes 40 points opens the
// menu, which claims the drag.
struct EdgeMenuWindow : QObject
{
    EdgeMenuWindow()
        : strip(new QScrollArea(&window))
        , button(new QPushButton(QStringLiteral("product")))
    {
        window.resize(375, 300);
        // Marks a 20-point band at the window's left edge as a swipe zone for the scroller.
        window.setProperty(KineticScroll::EdgeSwipeLeft, 20);
        strip->setGeometry(window.rect());
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        button->setFixedSize(2000, 300);
        strip->setWidget(button);
        KineticScroll::enable(strip->viewport());
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        // Installed on the application, not the window, so the filter sees events delivered to the
        // strip's viewport and button as well.
        qApp->installEventFilter(this);
        window.show();
    }
    ~EdgeMenuWindow() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove)
            return false;
        // Skips events for widgets outside this window, including those of windows other tests
        // left behind.
        if (!watched->isWidgetType() || !window.isAncestorOf(static_cast<QWidget *>(watched)))
            return false;
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Window coordinates, so the edge and distance tests hold whatever widget received the
        // event.
        const QPointF at = window.mapFromGlobal(mouse->globalPosition());
        if (event->type() == QEvent::MouseButtonPress) {
            fromEdge = at.x() < 20;
            start = at;
        } else if (event->type() == QEvent::MouseMove && fromEdge && at.x() - start.x() >= 40) {
            fromEdge = false;
            menuOpened = true;
            // Claiming tells the scroller to give up the drag, which is what keeps the strip
            // unscrolled and the button unpressed.
            KineticScroll::claimDrag();
        }
        // Always false: the filter only observes.
        return false;
    }

    [[nodiscard]] int offset() const { return strip->horizontalScrollBar()->value(); }

    QWidget window;
    QScrollArea *strip;
    QPushButton *button;
    int clicks = 0;
    bool fromEdge = false;
    bool menuOpened = false;
    QPointF start;
};

} // namespace

TEST(KineticScroll, ASwipeFromAMenuEdgeOpensTheMenuAndNeitherScrollsNorTapsWhatIsUnderIt)
{
    EdgeMenuWindow f;
    realinput::dragAndRest(&f.window, {5, 150}, {105, 150}, 5);
    EXPECT_TRUE(f.menuOpened);
    EXPECT_EQ(f.offset(), 0);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_FALSE(f.button->isDown());

    // Away from the edge the strip scrolls; a click still clicks.
    f.menuOpened = false;
    realinput::dragAndRest(&f.window, {300, 150}, {200, 150}, 5);
    // A drag of 100 points to the left, away from the edge, moves the strip by exactly 100.
    EXPECT_EQ(f.offset(), 100);
    EXPECT_FALSE(f.menuOpened);
    EXPECT_EQ(f.clicks, 0);
    realinput::click(&f.window, {200, 150});
    EXPECT_EQ(f.clicks, 1);
}

TEST(KineticScroll, AWidgetThatGrabsTheMouseDuringADragStopsTheScrolling)
{
    EdgeMenuWindow f;
    QWidget grabber(&f.window);
    realinput::press(&f.window, {300, 150});
    realinput::moveTo(&f.window, {250, 150});
    realinput::moveTo(&f.window, {200, 150});
    // Waits for the scroll to have actually started before the grab.
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.offset() > 0; }));
    // A grab by another widget mid-drag must end the scroller's hold on the gesture.
    grabber.grabMouse();
    testsupport::pump(50);
    const int taken = f.offset();
    realinput::moveTo(&f.window, {150, 150});
    realinput::moveTo(&f.window, {100, 150});
    realinput::release(&f.window, {100, 150});
    grabber.releaseMouse();
    testsupport::pump(100);
    // Neither the moves after the grab nor a fling on release move the strip.
    EXPECT_EQ(f.offset(), taken);
}
