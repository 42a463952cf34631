/*
 * Checks how the Window replaces its root, sizes the logical Screen and centres the app in one
 * column. Replacing the root tears down the old navigation stack together with its presented
 * screens, with calls only to the top presented screen and the new root. A resize updates
 * Screen::width() and height(), resizes the root and presented controllers, and reruns
 * Screen::whenSized callbacks. On a wide window the width is clamped to Screen::MaximumWidth. The
 * Screen size is shared beyond any one window, so tests that change it restore the default size at
 * the end.
 */
#include "ProbeScreen.h"

#include <platform/AlertView.h>
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/Snackbar.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace platform;
using platformtest::Journal;
using platformtest::ProbeScreen;

TEST(Window, ReplacingTheRootReleasesTheOldStackWithItsPresentedScreens)
{
    Journal journal = platformtest::newJournal();
    Window window;
    QPointer<ProbeScreen> home = new ProbeScreen(QStringLiteral("Home"), journal);
    QPointer<NavigationController> nav = new NavigationController(home);
    window.setRootViewController(nav);
    window.show();
    QPointer<ProbeScreen> product = new ProbeScreen(QStringLiteral("Product"), journal);
    nav->pushViewController(product);
    QPointer<ProbeScreen> modal = new ProbeScreen(QStringLiteral("Modal"), journal);
    product->presentViewController(modal);
    journal->clear();

    QPointer<ProbeScreen> fresh = new ProbeScreen(QStringLiteral("Fresh"), journal);
    window.setRootViewController(fresh);

    // The modal disappears as Fresh appears, while Home and Product under it get no calls at all.
    EXPECT_EQ(*journal, QStringList({"Modal.willDisappear", "Fresh.didLoad", "Fresh.willAppear",
                                     "Modal.didDisappear", "Fresh.didAppear"}));
    EXPECT_FALSE(modal->isVisible()); // gone from the screen at once, not only when deleted
    EXPECT_EQ(window.rootViewController(), fresh);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->geometry(), window.rect());
    // The old stack is not deleted at once, so the test waits for all four pointers to clear.
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return nav.isNull() && home.isNull() && product.isNull() && modal.isNull(); }));
    EXPECT_TRUE(fresh);
}

TEST(Window, ResizingChangesTheLogicalScreenSizeAndPresentedScreensFollow)
{
    Window window;
    auto *root = new ViewController;
    window.setRootViewController(root);
    window.show();
    auto *modal = new ViewController;
    root->presentViewController(modal);
    // The shown window is the one snackbars attach to.
    EXPECT_EQ(Snackbar::hostWindow(), &window);
    EXPECT_EQ(Screen::width(), Screen::DefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::DefaultHeight);

    window.resize(414, 736);
    testsupport::pump();

    EXPECT_EQ(Screen::width(), 414);
    EXPECT_EQ(Screen::height(), 736);
    EXPECT_EQ(root->size(), QSize(414, 736));
    EXPECT_EQ(modal->size(), QSize(414, 736));
    // Restores the shared size so that later tests start from the default.
    Screen::setSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST(Window, TheScreenWidthStaysWithinPhoneWidthsAndViewsSizedByItFollowEveryResize)
{
    Window window;
    window.show();
    EXPECT_EQ(window.minimumSize(), QSize(Screen::MinimumWidth, Screen::MinimumHeight));
    auto *block = new QWidget(&window);
    int layouts = 0;
    // The callback runs once at once and again after each resize while block is alive.
    Screen::whenSized(block, [&] {
        ++layouts;
        block->setFixedSize(Screen::width(), Screen::width() / 2);
    });
    EXPECT_EQ(layouts, 1);
    // At the default width of 375 the block is 375 / 2 = 187 pixels tall, rounded down by integer
    // division.
    EXPECT_EQ(block->size(), QSize(375, 187));

    struct Case
    {
        QSize window;
        int width;
    };
    // The width is clamped to the phone range, with 1280 giving MaximumWidth. The height follows
    // the window unclamped.
    for (const Case &c : {Case{{414, 736}, 414}, Case{{1280, 800}, Screen::MaximumWidth},
                          Case{{Screen::MinimumWidth, 600}, Screen::MinimumWidth}}) {
        window.resize(c.window);
        testsupport::pump();
        EXPECT_EQ(Screen::width(), c.width) << c.window.width();
        EXPECT_EQ(Screen::height(), c.window.height());
        EXPECT_EQ(block->size(), QSize(c.width, c.width / 2));
    }
    // One call at registration plus one for each of the three resizes.
    EXPECT_EQ(layouts, 4);

    delete block;
    window.resize(375, 667);
    testsupport::pump();
    // Once block is deleted, its callback no longer runs, so the count stays at 4.
    EXPECT_EQ(layouts, 4) << "a view that is gone is not sized";
    Screen::setSize(Screen::DefaultWidth, Screen::DefaultHeight);
}

TEST(Window, AWideWindowShowsTheWholeAppInOneCentredColumn)
{
    Window window;
    // A screen whose layout stretches to any width it is given, as the basket's does.
    auto *basket = new ViewController;
    auto *layout = new QVBoxLayout(basket);
    auto *submit = new QPushButton(QStringLiteral("ثبت سفارش"));
    submit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(submit);
    auto *nav = new NavigationController(basket);
    window.setRootViewController(nav);
    window.resize(1280, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *modal = new ViewController;
    basket->presentViewController(modal);
    auto *alert = new AlertView(&window);
    alert->addButton(QStringLiteral("باشه"), {});
    alert->show();
    testsupport::pump();

    // The column is MaximumWidth wide and centred: its left edge takes half of the width left
    // over.
    const int left = (1280 - Screen::MaximumWidth) / 2;
    const QRect column(left, 0, Screen::MaximumWidth, 800);
    const auto inWindow = [&](QWidget *w) {
        return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    };
    EXPECT_EQ(Screen::width(), Screen::MaximumWidth);
    // The navigation controller fills the column, not the whole 1280-pixel window.
    EXPECT_EQ(inWindow(nav), column);
    EXPECT_EQ(inWindow(nav->navigationBar()).width(), Screen::MaximumWidth);
    EXPECT_LE(submit->width(), Screen::MaximumWidth);
    EXPECT_GE(inWindow(submit).left(), left);
    EXPECT_EQ(inWindow(modal), column);
    // The presented modal and the alert are laid over the column too, not over the window.
    EXPECT_EQ(inWindow(alert), column);
    // Outside the column, the window's own background.
    EXPECT_EQ(window.childAt(left / 2, 400), nullptr);

    // The alert is closed before shrinking. At 375 wide the column again fills the whole window.
    alert->tapButton(0);
    window.resize(375, 667);
    testsupport::pump();
    EXPECT_EQ(inWindow(nav), window.rect());
    EXPECT_EQ(inWindow(modal), window.rect());
    Screen::setSize(Screen::DefaultWidth, Screen::DefaultHeight);
}
