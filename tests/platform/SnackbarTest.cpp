/*
 * Tests where the snackbar appears in the app window. A TabbedWindow fixture builds a window with
 * two tabs at a chosen width and a test clock; each test calls Snackbar::show, then finds the bar
 * and its labels by object name. Over tabs, the bar sits a margin above the tab bar, centred and
 * within the column width, with the whole message beside an unclipped action. When buttons fill
 * the space above the tabs, it is expected within a navigation bar's height at the top; over a
 * navigation controller, it lies inside the navigation bar, clear of the screen's content.
 */
#include <platform/NavigationBar.h>
#include <platform/NavigationController.h>
#include <platform/Snackbar.h>
#include <platform/TabBarController.h>
#include <platform/Timer.h>
#include <platform/Window.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using platform::Snackbar;

namespace {

// The app's window showing tabs, with their bar at the bottom.
struct TabbedWindow
{
    explicit TabbedWindow(int width = 375)
    {
        auto *tabs = new platform::TabBarController;
        tabs->setViewControllers({new platform::ViewController, new platform::ViewController});
        tabBar = tabs->tabBar();
        window.setRootViewController(tabs);
        window.resize(width, 667);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Declared before the window, so the clock exists before anything the window builds.
    platform::TestClock clock;
    platform::Window window;
    platform::TabBar *tabBar = nullptr;
};

} // namespace

TEST(Snackbar, ItSitsAboveTheTabBarAsBigAsItsTextsOneLineWhereTheyFit)
{
    struct Case
    {
        int width;
        QString text;
        bool oneLine;
    };
    const QString longText = QStringLiteral("پاسخی از فروشگاه نرسید؛ اتصال اینترنت خود را بررسی "
                                            "کنید و دوباره تلاش کنید");
    // A wide window shows the app in a column of the widest phone's width.
    for (const Case &c : {Case{375, QStringLiteral("خطای اتصال"), true},
                          Case{375, longText, false}, Case{1024, longText, true}}) {
        TabbedWindow t(c.width);
        Snackbar::show(c.text, QStringLiteral("اتصال به اینترنت را چک کنید"), Qt::red);
        auto *bar = t.window.findChild<QWidget *>(QStringLiteral("snackbar"));
        ASSERT_NE(bar, nullptr);
        auto *message = bar->findChild<QLabel *>(QStringLiteral("snackbarText"));
        auto *action = bar->findChild<QLabel *>(QStringLiteral("snackbarAction"));
        ASSERT_NE(message, nullptr);
        ASSERT_NE(action, nullptr);
        const QRect r(bar->mapTo(&t.window, QPoint(0, 0)), bar->size());
        const int tabTop = t.tabBar->mapTo(&t.window, QPoint(0, 0)).y();
        // The bar's bottom stays at least Margin above the top of the tab bar.
        EXPECT_LE(r.bottom(), tabTop - Snackbar::Margin) << "the tabs stay visible";
        EXPECT_NEAR(r.center().x(), c.width / 2, 1);
        // At 1024 the limit comes from Screen::MaximumWidth, not the window, minus a margin on
        // each side.
        EXPECT_LE(r.width(),
                  std::min(c.width, platform::Screen::MaximumWidth) - 2 * Snackbar::Margin);
        // The action label is at least as wide as its text, so it is never elided.
        EXPECT_GE(action->width(), action->fontMetrics().horizontalAdvance(action->text()))
            << "the action title whole";
        EXPECT_FALSE(message->geometry().intersects(action->geometry()));
        // The message label is as tall as its text needs at its width, so wrapped lines are not
        // cut off.
        EXPECT_GE(message->height(), message->heightForWidth(message->width()))
            << "the whole message fits";
        const int line = message->fontMetrics().lineSpacing();
        if (c.oneLine) {
            // Less than two line spacings tall means a single line.
            EXPECT_LT(message->height(), 2 * line) << c.width;
        } else {
            EXPECT_GE(message->height(), 2 * line) << "wrapped, not cut";
        }
    }
}

TEST(Snackbar, ItNeverCoversAButtonTheCustomerMayNeed)
{
    TabbedWindow t;
    // A retry band and a submit button just above the tab bar, as a screen may show them.
    const int tabTop = t.tabBar->mapTo(&t.window, QPoint(0, 0)).y();
    // The submit button fills tabTop − 52 to tabTop − 8 and the retry button tabTop − 104 to
    // tabTop − 64, taking the space just above the tabs.
    auto *submit = new QPushButton(QStringLiteral("ثبت سفارش"), t.window.column());
    submit->setGeometry(16, tabTop - 52, 343, 44);
    auto *retry = new QPushButton(QStringLiteral("تلاش دوباره"), t.window.column());
    retry->setGeometry(240, tabTop - 104, 120, 40);
    submit->show();
    retry->show();
    Snackbar::show(QStringLiteral("ارتباط با فروشگاه برقرار نشد"),
                   QStringLiteral("اتصال به اینترنت را چک کنید"), Qt::red);
    auto *bar = t.window.findChild<QWidget *>(QStringLiteral("snackbar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->geometry().intersects(submit->geometry()));
    EXPECT_FALSE(bar->geometry().intersects(retry->geometry()));
    // Clear of the screen: in a bar's height at the top, where no bar is shown.
    EXPECT_LE(bar->geometry().bottom(), platform::NavigationBar::Height);
}

TEST(Snackbar, ItLiesOverTheNavigationBarClearOfWhatTheScreenShows)
{
    for (const int width : {375, 1024}) {
        auto *page = new platform::ViewController;
        page->setTitle(QStringLiteral("سبد خرید"));
        auto *title = new QLabel(QStringLiteral("گوشی هوشمند"), page);
        // The title occupies the top 40 points of the page, just below the navigation bar.
        title->setGeometry(0, 0, 375, 40);
        auto *nav = new platform::NavigationController(page);
        platform::TestClock clock;
        platform::Window window;
        window.setRootViewController(nav);
        window.resize(width, 667);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Snackbar::show(QStringLiteral("ارتباط با فروشگاه برقرار نشد"),
                       QStringLiteral("تلاش دوباره"), Qt::yellow);
        auto *bar = window.findChild<QWidget *>(QStringLiteral("snackbar"));
        ASSERT_NE(bar, nullptr);
        const QRect r(bar->mapTo(&window, QPoint(0, 0)), bar->size());
        const QRect navBar(nav->navigationBar()->mapTo(&window, QPoint(0, 0)),
                           nav->navigationBar()->size());
        // At both widths, the bar lies wholly inside the navigation bar and does not overlap the
        // page's title.
        EXPECT_TRUE(navBar.contains(r)) << width;
        EXPECT_FALSE(r.intersects(QRect(title->mapTo(&window, QPoint(0, 0)), title->size())))
            << width;
    }
}
