/*
 * Tests the side menu controller through a fixture, Menus, which builds a right-to-left controller
 * with a recording page and two side views, counts visibility-change signals, and drives the test
 * clock and real window input. Show, hide and toggle change the reported state at once, while the
 * views' place and visibility finish only after the clock has run a full slide. The other tests
 * cover placement mirrored by layout direction, the translucent cover and a tap on it, which edge
 * drags open or close a menu and which reach the page, the menu screen's appear and disappear
 * calls, and keyboard focus kept inside an open menu.
 */
#include <platform/SideMenuController.h>
#include <platform/Timer.h>
#include <platform/Window.h>

#include "ProbeScreen.h"
#include <support/TestSupport.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using platform::SideMenuController;

namespace {

// A page that notes the mouse events it gets. A scrolling list (or a scroller on it) acts on
// exactly these: what the page never gets cannot scroll it.
class PageProbe final : public QWidget
{
public:
    // Event names in arrival order; repeated moves collapse into one "move", so any drag reads
    // "press move release" however many steps it had.
    QStringList seen;

protected:
    void mousePressEvent(QMouseEvent *) override { seen.append(QStringLiteral("press")); }
    void mouseMoveEvent(QMouseEvent *) override
    {
        if (seen.isEmpty() || seen.last() != QStringLiteral("move"))
            seen.append(QStringLiteral("move"));
    }
    void mouseReleaseEvent(QMouseEvent *) override { seen.append(QStringLiteral("release")); }
};

struct Menus
{
    // Width and direction vary by case, but the height is always 667, and the expected rectangles
    // below rely on that.
    explicit Menus(int width = 375, Qt::LayoutDirection direction = Qt::RightToLeft)
    {
        controller.setLayoutDirection(direction);
        controller.resize(width, 667);
        controller.setRootView(root);
        controller.setLeftView(left);
        controller.setRightView(right);
        // An opaque white page lets the cover's blend be measured as an exact colour.
        QPalette pal = root->palette();
        pal.setColor(QPalette::Window, Qt::white);
        root->setPalette(pal);
        root->setAutoFillBackground(true);
        // Every visibility change is counted; the first test expects a count of six from its
        // sequence of calls.
        QObject::connect(&controller, &SideMenuController::sideViewVisibilityChanged,
                         [this] { ++changes; });
        controller.show();
        // The window must be exposed before input can be sent through its handle.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&controller));
    }

    // Where a side view is drawn, in the controller.
    [[nodiscard]] QRect drawn(const QWidget *side) const
    {
        // Maps the side view's origin into controller coordinates, so sliding shows as a change of
        // x.
        return {side->mapTo(&controller, QPoint(0, 0)), side->size()};
    }

    // Advances the test clock by the whole slide duration, which finishes any slide under way.
    void slide() { clock.advance(SideMenuController::SlideMs); }

    // Real input through the window, as the system delivers it.
    void drag(QPoint from, QPoint to)
    {
        QWindow *window = controller.windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        // Four moves in quarter steps: from (370,300) to (290,305) they pass x 350, 330, 310 and
        // 290.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window, from + (to - from) * i / 4);
        QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    }

    // Declared before the controller, so the clock is built first and destroyed last.
    platform::TestClock clock;
    SideMenuController controller;
    PageProbe *root = new PageProbe;
    QWidget *left = new QWidget;
    QWidget *right = new QWidget;
    int changes = 0;
};

} // namespace

TEST(SideMenuController, ShowHideAndToggleChangeTheStateAtOnceAndOneSideOpensAtATime)
{
    Menus m;
    m.controller.showRightView();
    EXPECT_TRUE(m.controller.isRightViewVisible());
    EXPECT_TRUE(m.right->isVisible());
    EXPECT_FALSE(m.left->isVisible());

    m.controller.toggleLeftView(); // opening the left one closes the right one
    EXPECT_TRUE(m.controller.isLeftViewVisible());
    EXPECT_FALSE(m.controller.isRightViewVisible());
    // A view that is closing stays visible until its slide out ends, so the right one is checked
    // only after the slide.
    m.slide();
    EXPECT_TRUE(m.left->isVisible());
    EXPECT_FALSE(m.right->isVisible());

    m.controller.toggleLeftView();
    EXPECT_FALSE(m.controller.isLeftViewVisible());
    m.controller.hideRightView(); // already hidden: no change
    m.controller.showLeftView();
    m.controller.hideSideViews();
    EXPECT_FALSE(m.controller.isLeftViewVisible());
    EXPECT_FALSE(m.controller.isRightViewVisible());
    m.slide();
    EXPECT_FALSE(m.left->isVisible());
    // Six changes: one each for showRightView, the second toggle, showLeftView and hideSideViews,
    // and two for the first toggle, which opens the left menu and closes the right one; hiding the
    // already hidden right view adds none.
    EXPECT_EQ(m.changes, 6);
}

TEST(SideMenuController, EachMenuOpensAtTheEdgeOfItsSideMirroredForRightToLeft)
{
    struct Case
    {
        int controllerWidth;
        int setWidth; // -1: default
        Qt::LayoutDirection direction;
        int expectedWidth;
    };
    // The default width is 300, but at a controller width of 320 it becomes 276, leaving 44 points
    // of page; a width of 1024 still gets 300.
    for (const Case &c :
         {Case{375, -1, Qt::RightToLeft, 300}, Case{320, -1, Qt::RightToLeft, 276},
          Case{375, 200, Qt::RightToLeft, 200}, Case{375, -1, Qt::LeftToRight, 300},
          Case{1024, -1, Qt::RightToLeft, 300}}) {
        Menus m(c.controllerWidth, c.direction);
        if (c.setWidth >= 0) {
            m.controller.setLeftViewWidth(c.setWidth);
            m.controller.setRightViewWidth(c.setWidth);
        }
        // Right to left, the leading (left) menu is at the right edge, as its bar button is.
        const int leadingX =
            c.direction == Qt::RightToLeft ? c.controllerWidth - c.expectedWidth : 0;
        const int trailingX =
            c.direction == Qt::RightToLeft ? 0 : c.controllerWidth - c.expectedWidth;
        m.controller.showLeftView();
        m.slide();
        EXPECT_EQ(m.drawn(m.left), QRect(leadingX, 0, c.expectedWidth, 667));
        m.controller.showRightView();
        m.slide();
        EXPECT_EQ(m.drawn(m.right), QRect(trailingX, 0, c.expectedWidth, 667));
    }
}

TEST(SideMenuController, AMenuSlidesInAndOutFromItsEdge)
{
    Menus m;
    m.controller.showLeftView(); // at the right edge
    // The left menu begins just past the right edge, at 375, and ends at 75 once a full slide has
    // run.
    EXPECT_EQ(m.drawn(m.left).left(), 375) << "the slide starts outside the page";
    m.clock.advance(SideMenuController::SlideMs / 2);
    const int halfway = m.drawn(m.left).left();
    EXPECT_GT(halfway, 75);
    EXPECT_LT(halfway, 375);
    m.slide();
    EXPECT_EQ(m.drawn(m.left).left(), 75);
    EXPECT_FALSE(m.controller.isSliding());

    m.controller.hideLeftView();
    m.clock.advance(SideMenuController::SlideMs / 2);
    // Hiding changes the state at once, but the view stays shown and moving until the slide
    // completes.
    EXPECT_TRUE(m.left->isVisible()) << "still sliding out";
    EXPECT_GT(m.drawn(m.left).left(), 75);
    m.slide();
    EXPECT_FALSE(m.left->isVisible());
}

TEST(SideMenuController, TheCoverColourLiesTranslucentOverThePageWhichStaysVisible)
{
    for (int width : {375, 1024}) {
        Menus m(width);
        m.controller.setLeftViewCoverColor(QColor(255, 0, 0));
        m.controller.showLeftView();
        m.slide();
        // The point (20,300) is on the page, left of the left menu, which covers 75 to 375 at a
        // width of 375 and 724 to 1024 at 1024.
        const QColor page = m.controller.grab().toImage().pixelColor(20, 300);
        // 40 % red over the white page.
        EXPECT_EQ(page.red(), 255) << width;
        // 40 % red over white leaves green and blue at 255 × 0.6 = 153; the tolerance of 3 allows
        // for rounding in the blend.
        EXPECT_NEAR(page.green(), 153, 3) << width;
        EXPECT_NEAR(page.blue(), 153, 3) << width;
    }
}

TEST(SideMenuController, ATapOnTheCoverClosesTheMenu)
{
    Menus m;
    m.controller.setRightViewCoverColor(QColor(255, 0, 0));
    m.controller.showRightView();
    m.slide();
    ASSERT_TRUE(m.controller.coverView()->isVisible());
    // The cover spans the whole controller, so a tap anywhere outside the menu lands on it.
    EXPECT_EQ(m.controller.coverView()->geometry(), m.controller.rect());
    // Right to left, the right menu fills x 0 to 300, so x 340 is on the cover.
    QTest::mouseClick(m.controller.windowHandle(), Qt::LeftButton, {}, QPoint(340, 300));
    EXPECT_FALSE(m.controller.isRightViewVisible());
    m.slide();
    EXPECT_FALSE(m.controller.coverView()->isVisible());
}

TEST(SideMenuController, AnEdgeSwipeOpensThatSideAndThePageUnderTheFingerSeesNoneOfIt)
{
    Menus m; // right to left: the left menu at the right edge, the right menu at the left
    // A mostly horizontal drag that starts 5 points from the right edge opens the left menu; the
    // page gets none of its events, not even the press.
    m.drag(QPoint(370, 300), QPoint(290, 305));
    EXPECT_TRUE(m.controller.isLeftViewVisible());
    EXPECT_EQ(m.root->seen.join(' ').toStdString(), "");
    m.controller.hideSideViews();
    m.slide();

    m.drag(QPoint(3, 300), QPoint(90, 300));
    EXPECT_TRUE(m.controller.isRightViewVisible());
    EXPECT_EQ(m.root->seen.join(' ').toStdString(), "");
}

TEST(SideMenuController, AVerticalDragOrATapAtTheEdgeStillReachesThePage)
{
    Menus m;
    // An edge drag that turns vertical delivers "press move release" to the page, so the press has
    // to reach the page only once the drag is known not to be a swipe.
    m.drag(QPoint(370, 300), QPoint(368, 200)); // a scroll that starts at the edge
    EXPECT_FALSE(m.controller.isLeftViewVisible());
    EXPECT_EQ(m.root->seen.join(' ').toStdString(), "press move release");

    m.root->seen.clear();
    // A tap inside the edge zone, 3 points from the edge, still reaches the page in full.
    QTest::mouseClick(m.controller.windowHandle(), Qt::LeftButton, {}, QPoint(372, 300));
    EXPECT_EQ(m.root->seen.join(' ').toStdString(), "press release");

    m.root->seen.clear();
    m.drag(QPoint(200, 300), QPoint(100, 300)); // not from an edge: the page's own drag
    EXPECT_FALSE(m.controller.isLeftViewVisible());
    EXPECT_FALSE(m.controller.isRightViewVisible());
    EXPECT_EQ(m.root->seen.join(' ').toStdString(), "press move release");
}

TEST(SideMenuController, ASwipeTowardsItsEdgeClosesAnOpenMenu)
{
    Menus m;
    m.controller.showLeftView(); // at the right edge
    m.slide();
    // Both drags start over the open menu, which spans 75 to 375; moving left, away from its edge,
    // leaves it open.
    m.drag(QPoint(200, 300), QPoint(130, 300)); // away from its edge: stays
    EXPECT_TRUE(m.controller.isLeftViewVisible());
    // Moving right, towards the menu's own edge, closes it.
    m.drag(QPoint(150, 300), QPoint(260, 310));
    EXPECT_FALSE(m.controller.isLeftViewVisible());
}

TEST(SideMenuController, WithSwipesOffAnEdgeDragIsThePagesOwn)
{
    Menus m;
    m.controller.setSwipeGestureEnabled(false);
    // The same drag that opens the right menu when swipes are enabled.
    m.drag(QPoint(3, 300), QPoint(90, 300));
    EXPECT_FALSE(m.controller.isRightViewVisible());
    EXPECT_EQ(m.root->seen.join(' ').toStdString(), "press move release");
}

TEST(SideMenuController, AMenuScreenLoadsWhenInstalledAndAppearsAndDisappearsWithItsSide)
{
    const platformtest::Journal journal = platformtest::newJournal();
    platform::Window window;
    auto *controller = new SideMenuController;
    controller->setRootView(new QWidget);
    auto *menu = new platformtest::ProbeScreen(QStringLiteral("menu"), journal);
    controller->setRightView(menu);
    // The menu screen loads as soon as it is installed, before any window shows it.
    EXPECT_EQ(*journal, QStringList{QStringLiteral("menu.didLoad")});
    window.setRootViewController(controller);
    window.show();
    // Showing the window with the menu closed adds no appear call.
    EXPECT_EQ(journal->size(), 1) << "a closed menu does not appear";

    controller->showRightView();
    controller->hideRightView();
    // Nothing processes events between showRightView and hideRightView, yet all four calls are
    // already logged when hide returns.
    EXPECT_EQ(*journal,
              (QStringList{QStringLiteral("menu.didLoad"), QStringLiteral("menu.willAppear"),
                           QStringLiteral("menu.didAppear"), QStringLiteral("menu.willDisappear"),
                           QStringLiteral("menu.didDisappear")}));
}

TEST(SideMenuController, AnOpenMenuTakesTheKeyboardAndGivesItBackWhenItCloses)
{
    platform::Window window;
    auto *controller = new SideMenuController;
    auto *page = new QWidget;
    auto *opener = new QPushButton(QStringLiteral("منو"), page);
    opener->setGeometry(10, 10, 100, 40);
    auto *pageButton = new QPushButton(QStringLiteral("دسته‌ها"), page);
    pageButton->setGeometry(10, 300, 100, 40);
    controller->setRootView(page);
    auto *menu = new QWidget;
    auto *first = new QPushButton(QStringLiteral("ورود"), menu);
    first->setGeometry(10, 10, 100, 40);
    auto *second = new QPushButton(QStringLiteral("خروج"), menu);
    second->setGeometry(10, 60, 100, 40);
    controller->setRightView(menu);
    QObject::connect(opener, &QPushButton::clicked, controller,
                     &SideMenuController::toggleRightView);
    window.setRootViewController(controller);
    window.show();
    window.activateWindow();
    // The window must be active for the focus checks to see a focus widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The click goes through the window handle, so the point is mapped into window coordinates.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      opener->mapTo(&window, QPoint(5, 5)));
    ASSERT_TRUE(controller->isRightViewVisible());
    EXPECT_TRUE(menu->isAncestorOf(QApplication::focusWidget()))
        << "the keys go to the menu, not to the page under its cover";
    // Tab and Shift+Tab go round the menu's buttons only.
    for (const Qt::KeyboardModifiers modifiers : {Qt::NoModifier, Qt::ShiftModifier}) {
        QSet<QWidget *> reached;
        // Four presses cover the two buttons twice, so a wrap onto any page widget would add it to
        // the set.
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(window.windowHandle(), Qt::Key_Tab, modifiers);
            reached.insert(QApplication::focusWidget());
        }
        EXPECT_EQ(reached, (QSet<QWidget *>{first, second})) << int(modifiers);
    }

    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(controller->isRightViewVisible());
    // The opener had focus from the click that opened the menu, and it gets focus back when Escape
    // closes the menu.
    EXPECT_EQ(QApplication::focusWidget(), opener)
        << "the page has the keys again where it had them";
}
