/*
 * Checks when Application posts its did-become-active notification, counting them through an
 * observer on the default NotificationCenter while the focus moves between a platform::Window and
 * a plain QWidget standing for another application, through minimising and restoring, and through
 * Application::bringToFront. The Activation fixture adds the observer before start, so the first
 * activation is counted as 1, and it calls stop in its destructor before its members are
 * destroyed.
 */
#include <platform/Application.h>
#include <platform/NotificationCenter.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using platform::Application;

namespace {

// The application's window and a window standing for another application, with the
// became-active notifications counted from the start of the watch.
struct Activation
{
    Activation()
    {
        // The observer QObject keys the subscription; the lambda captures this, so the count lives
        // in the fixture.
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, Application::DidBecomeActiveNotification,
            [this](const platform::Notification &) { ++count; });
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        Application::start();
        EXPECT_TRUE(testsupport::waitUntil([this] { return count == 1; }))
            << "the first activation is posted once the event loop runs";
    }
    ~Activation() { Application::stop(); }

    // Shows and activates the target through its window handle, then pumps so any notification the
    // change causes is delivered before the count is read.
    void focus(QWidget *target)
    {
        target->show();
        target->windowHandle()->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowActive(target));
        testsupport::pump(20);
    }

    QObject observer;
    int count = 0;
    platform::Window window;
    QWidget otherApplication;
};

} // namespace

TEST(Application, BecomesActiveAgainEachTimeItsWindowRegainsTheFocus)
{
    // Counts traced: 1 after start, still 1 with the other window in front, 2 when back, 2 again
    // when refocused, 3 after going away and back.
    Activation a;
    a.focus(&a.otherApplication);
    EXPECT_EQ(a.count, 1) << "losing the focus is no activation";
    a.focus(&a.window);
    EXPECT_EQ(a.count, 2);
    a.focus(&a.window);
    EXPECT_EQ(a.count, 2) << "a window that keeps the focus does not become active again";
    a.focus(&a.otherApplication);
    a.focus(&a.window);
    EXPECT_EQ(a.count, 3);
}

TEST(Application, BecomesActiveAgainWhenRestoredFromMinimised)
{
    Activation a;
    // Minimising is no activation; restoring is one, counted before any explicit focus.
    a.window.showMinimized();
    testsupport::pump(20);
    EXPECT_EQ(a.count, 1);
    a.window.showNormal();
    testsupport::pump(20);
    EXPECT_EQ(a.count, 2);
    a.focus(&a.window);
    EXPECT_EQ(a.count, 2) << "the restored window already counts as in front";
}

TEST(Application, BringToFrontRestoresAndActivatesTheWindowWhichThenBecomesActive)
{
    Activation a;
    a.focus(&a.otherApplication);
    // Called with the other window in front; the window must become active and post a second
    // notification.
    Application::bringToFront();
    EXPECT_TRUE(testsupport::waitUntil([&] { return a.window.isActiveWindow(); }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return a.count == 2; }));

    // From minimised, bringToFront must both restore the window and activate it.
    a.window.showMinimized();
    testsupport::pump(20);
    Application::bringToFront();
    EXPECT_TRUE(testsupport::waitUntil([&] { return a.count == 3; }));
    EXPECT_FALSE(a.window.isMinimized());
    EXPECT_TRUE(a.window.isActiveWindow());
}
