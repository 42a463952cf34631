/*
 * Tests a vertical page that stacks views with padding inside a scroll area. It checks their
 * placement and centring, how a height change reflows the page, removal, and scrolling. The
 * scrolling cases are drags over views that take presses, flings a press can stop, wheel steps,
 * and an offset-changed signal reporting each move, however it was caused.
 */
#include <support/RealInput.h>

#include <platform/KineticScroll.h>
#include <platform/LinearLayout.h>

#include <support/TestSupport.h>

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using platform::LinearLayout;

namespace {

// An unparented view of a set size. The page takes it over in addView.
QWidget *sized(int width, int height)
{
    auto *view = new QWidget;
    view->resize(width, height);
    return view;
}

// A view that keeps every press to itself, as picture banners that act on a tap do.
class PressTaker final : public QWidget
{
protected:
    // Accepting both press and release is what would normally stop a parent from seeing the drag.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

TEST(LinearLayout, StacksViewsTopDownCentredInTheirPaddingAndKeepsTheirSizes)
{
    LinearLayout page;
    page.resize(375, 667);
    page.show();
    // Padding in Qt's order: left 10, top 5, right 30, bottom 7.
    QWidget *first = sized(200, 50);
    QWidget *second = sized(375, 100);
    page.addView(first, QMargins(10, 5, 30, 7));
    page.addView(second);

    // Inside the padding, 375 - 10 - 30 = 335 is free. The 200-wide view is centred in it at 10 +
    // 135/2 = 77, in integer division.
    EXPECT_EQ(first->geometry(), QRect(10 + (375 - 40 - 200) / 2, 5, 200, 50));
    // Placed below the first view's padding: 5 + 50 + 7 = 62.
    EXPECT_EQ(second->geometry(), QRect(0, 62, 375, 100));
    EXPECT_EQ(page.views(), (QList<QWidget *>{first, second}));
    // The bottom of the last view: 62 + 100 = 162.
    EXPECT_EQ(page.usedHeight(), 162);

    page.setLayoutOffset(QPoint(0, 20));
    // The layout offset shifts every view by 20: 5 + 20 and 62 + 20.
    EXPECT_EQ(first->y(), 25);
    EXPECT_EQ(second->y(), 82);
}

TEST(LinearLayout, AViewThatChangesItsHeightMovesTheViewsBelowAndTheScrollRange)
{
    LinearLayout page;
    page.resize(375, 400);
    page.show();
    QWidget *grid = sized(375, 300);
    QWidget *below = sized(375, 50);
    page.addView(grid);
    page.addView(below, QMargins(0, 10, 0, 0));
    EXPECT_EQ(page.scrollArea()->verticalScrollBar()->maximum(), 0);

    grid->setFixedHeight(1000);
    // The grid's new height of 1000 plus the 10 of padding above the next view.
    EXPECT_EQ(below->y(), 1010);
    // Content is 1000 + 10 + 50 = 1060 high and the page is 400, so the scroll range ends at 660.
    EXPECT_EQ(page.scrollArea()->verticalScrollBar()->maximum(), 1060 - 400);
}

TEST(LinearLayout, RemoveAllViewsTakesThemOffThePageAndDeletesThemLater)
{
    LinearLayout page;
    page.resize(375, 400);
    page.show();
    QPointer<QWidget> view = sized(100, 100);
    page.addView(view);
    page.removeAllViews();
    EXPECT_TRUE(page.views().isEmpty());
    EXPECT_EQ(page.usedHeight(), 0);
    // The view is deleted later, not in removeAllViews, so the guarded pointer only empties once
    // the event loop runs.
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.isNull(); }));
}

TEST(LinearLayout, ThePageScrollsWhereverItIsDraggedFlingsAndReportsEveryOffset)
{
    LinearLayout page;
    page.resize(375, 667);
    auto *taker = new PressTaker;
    taker->setFixedSize(375, 300);
    auto *button = new QPushButton(QStringLiteral("buy"));
    button->setFixedSize(375, 300);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    page.addView(taker);
    page.addView(button);
    page.addView(sized(375, 3000));
    page.show();
    QList<QPair<QPoint, QPoint>> reported;
    QObject::connect(&page, &LinearLayout::contentOffsetChanged, [&](QPoint from, QPoint to) {
        reported.append({from, to});
    });

    realinput::dragAndRest(taker, {100, 250}, {100, 150});
    // Dragging 100 up over the press-taking view still scrolls the page by exactly 100.
    EXPECT_EQ(page.contentOffset(), QPoint(0, 100)) << "a view that takes presses";
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.first().first, QPoint(0, 0));
    EXPECT_EQ(reported.last().second, QPoint(0, 100));
    QWidget *indicator = page.findChild<QWidget *>(QStringLiteral("scrollIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_TRUE(indicator->isVisible());

    // A quick drag on the button flings the page on; the button is not clicked, nor by the
    // press that stops the fling.
    realinput::drag(&page, {100, 500}, {100, 300}, 5);
    const int released = page.contentOffset().y();
    // The fling goes on after release: the offset grows more than 200 past where the finger let
    // go.
    ASSERT_TRUE(testsupport::waitUntil([&] { return page.contentOffset().y() > released + 200; }));
    // This click lands on the button while the page is still moving. It must only stop the fling.
    realinput::click(&page, {100, 300});
    EXPECT_FALSE(platform::KineticScroll::isMoving(page.scrollArea()->viewport()));
    EXPECT_EQ(clicks, 0);

    page.setContentOffset({0, 0});
    // At rest, a click on the button clicks it.
    realinput::click(button, {100, 100});
    EXPECT_EQ(clicks, 1);

    reported.clear();
    realinput::wheel(button, {100, 100}, {0, -120});
    // One wheel step gives exactly one report.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().first, QPoint(0, 0));
    EXPECT_GT(reported.first().second.y(), 0);
    reported.clear();
    page.scrollArea()->verticalScrollBar()->setValue(42);
    // An offset set straight on the scroll bar is reported too.
    EXPECT_EQ(reported.last().second, QPoint(0, 42));
}
