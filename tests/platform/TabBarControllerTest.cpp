#include "ProbeScreen.h"

#include <platform/NavigationController.h>
#include <platform/TabBarController.h>

#include <support/TestSupport.h>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;
using platformtest::Journal;
using platformtest::ProbeScreen;

namespace {
ViewController *titled(const QString &title)
{
    auto *vc = new ViewController;
    vc->setTitle(title);
    return vc;
}
} // namespace

TEST(TabBarController, EachScreenGetsAnItemAndTheFirstIsShown)
{
    TabBarController tabs;
    ViewController *home = titled("خانه");
    auto *inner = new ViewController;
    auto *nav = new NavigationController(inner);
    tabs.setViewControllers({home, nav, nullptr, home}); // null and repeated screens are skipped

    EXPECT_EQ(tabs.viewControllers(), QList<ViewController *>({home, nav}));
    EXPECT_EQ(tabs.selectedIndex(), 0);
    EXPECT_EQ(tabs.selectedViewController(), home);
    ASSERT_EQ(tabs.tabBar()->count(), 2);
    EXPECT_EQ(tabs.tabBarItem(0)->title(), "خانه");
    EXPECT_EQ(tabs.tabBarItem(home), tabs.tabBarItem(0));

    // The item takes the screen's title whenever it changes.
    tabs.tabBarItem(1)->setTitle("سبد");
    EXPECT_EQ(tabs.tabBarItem(1)->title(), "سبد");
    nav->setTitle("سبد خرید");
    EXPECT_EQ(tabs.tabBarItem(1)->title(), "سبد خرید");

    // Found from any screen inside, also through a navigation controller.
    EXPECT_EQ(tabBarController(home), &tabs);
    EXPECT_EQ(tabBarController(inner), &tabs);
    ViewController outside;
    EXPECT_EQ(tabBarController(&outside), nullptr);
    EXPECT_EQ(tabBarController(&tabs), nullptr);
    EXPECT_EQ(tabBarController(nullptr), nullptr);
}

TEST(TabBarController, ATapSelectsTheScreenOfTheItemAndReportsTheIndexOnce)
{
    TabBarController tabs;
    ViewController *a = titled("a");
    ViewController *b = titled("b");
    tabs.setViewControllers({a, b});
    QSignalSpy changes(&tabs, &TabBarController::selectedIndexChanged);

    tabs.tabBar()->tap(1);
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(tabs.selectedViewController(), b);
    EXPECT_EQ(tabs.tabBar()->selectedIndex(), 1);

    tabs.tabBar()->tap(1); // already selected
    tabs.tabBar()->tap(2); // no such item
    tabs.setSelectedIndex(-1);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);

    EXPECT_EQ(tabs.tabBar()->tintOfItem(1), tabs.tabBar()->selectedTintColor());
    EXPECT_EQ(tabs.tabBar()->tintOfItem(0), tabs.tabBar()->unselectedTintColor());
}

TEST(TabBarController, AClickOnTheBarSelectsTheItemUnderItWithTheFirstOnTheRight)
{
    TabBarController tabs;
    tabs.setViewControllers({titled("a"), titled("b"), titled("c")});
    tabs.resize(300, 500);
    tabs.show();
    TabBar *bar = tabs.tabBar();
    ASSERT_EQ(bar->width(), 300);
    EXPECT_GT(bar->itemRect(0).left(), bar->itemRect(2).left());

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(290, TabBar::Height / 2));
    EXPECT_EQ(tabs.selectedIndex(), 0);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(10, TabBar::Height / 2));
    EXPECT_EQ(tabs.selectedIndex(), 2);
}

TEST(TabBarController, OnlyTheSelectedScreenAppearsWithTheController)
{
    Journal journal = platformtest::newJournal();
    TabBarController tabs;
    tabs.setViewControllers({new ProbeScreen("A", journal), new ProbeScreen("B", journal)});
    tabs.resize(375, 667);
    tabs.show();
    EXPECT_EQ(*journal, QStringList({"A.didLoad", "A.willAppear", "A.didAppear"}));
}

namespace {
// A shown tab controller whose bar is clicked as the customer clicks it.
struct ShownTabs
{
    explicit ShownTabs(const QList<ViewController *> &screens)
    {
        tabs.setViewControllers(screens);
        tabs.resize(375, 667);
        tabs.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    }
    void click(int index)
    {
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->itemRect(index).center());
    }
    TabBarController tabs;
};
} // namespace

TEST(TabBarController, EveryClickOnAnotherTabSendsTheAppearanceCallsInOrder)
{
    Journal journal = platformtest::newJournal();
    // The second tab's screen sits in a navigation controller, as the basket tab does.
    ShownTabs shown(
        {new ProbeScreen("A", journal), new NavigationController(new ProbeScreen("B", journal))});
    journal->clear();

    shown.click(1);
    EXPECT_EQ(*journal, QStringList({"A.willDisappear", "B.didLoad", "B.willAppear",
                                     "A.didDisappear", "B.didAppear"}));
    journal->clear();
    shown.click(1); // the tab shown already
    EXPECT_TRUE(journal->isEmpty());

    shown.click(0);
    EXPECT_EQ(*journal,
              QStringList({"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_TRUE(shown.tabs.selectedViewController()->isAppeared());
    EXPECT_FALSE(shown.tabs.viewControllers().at(1)->isAppeared());
}

TEST(TabBarController, TabsSwitchedWhileTheControllerIsNotShownGetNoCalls)
{
    Journal journal = platformtest::newJournal();
    TabBarController tabs;
    tabs.setViewControllers({new ProbeScreen("A", journal), new ProbeScreen("B", journal)});
    tabs.setSelectedIndex(1);
    EXPECT_TRUE(journal->isEmpty());

    tabs.resize(375, 667);
    tabs.show();
    EXPECT_EQ(*journal, QStringList({"B.didLoad", "B.willAppear", "B.didAppear"}));
}

TEST(TabBarController, ANewListOfScreensMakesTheShownTabDisappearBeforeItIsDeleted)
{
    Journal journal = platformtest::newJournal();
    QPointer<ViewController> a = new ProbeScreen("A", journal);
    ShownTabs shown({a, new ProbeScreen("B", journal)});
    journal->clear();

    shown.tabs.setViewControllers({new ProbeScreen("C", journal)});
    EXPECT_EQ(*journal, QStringList({"A.willDisappear", "C.didLoad", "C.willAppear",
                                     "A.didDisappear", "C.didAppear"}));
    EXPECT_TRUE(testsupport::waitUntil([&] { return a.isNull(); }));

    journal->clear();
    shown.tabs.setViewControllers({});
    EXPECT_EQ(*journal, QStringList({"C.willDisappear", "C.didDisappear"}));
}

TEST(TabBarController, ScreensThatLeaveAreDeletedAndTheSelectionKeepsItsIndex)
{
    TabBarController tabs;
    ViewController *a = titled("a");
    QPointer<ViewController> b = titled("b");
    tabs.setViewControllers({a, b});
    tabs.setSelectedIndex(1);
    QPointer<TabBarItem> itemOfA = tabs.tabBarItem(a);
    tabs.tabBarItem(a)->setGlyph(QString(QChar(0xf015)));

    ViewController *c = titled("c");
    tabs.setViewControllers({a, c});
    EXPECT_EQ(tabs.selectedIndex(), 1);
    EXPECT_EQ(tabs.selectedViewController(), c);
    EXPECT_EQ(tabs.tabBarItem(a), itemOfA); // a kept screen keeps its item
    EXPECT_EQ(itemOfA->glyph(), QString(QChar(0xf015)));
    EXPECT_TRUE(testsupport::waitUntil([&] { return b.isNull(); }));

    // A screen deleted by someone else leaves the controller.
    delete c;
    testsupport::pump(10);
    EXPECT_EQ(tabs.viewControllers(), QList<ViewController *>({a}));
    EXPECT_EQ(tabs.tabBar()->count(), 1);
    EXPECT_EQ(tabs.selectedViewController(), a);

    tabs.setViewControllers({});
    EXPECT_EQ(tabs.selectedIndex(), -1);
    EXPECT_EQ(tabs.selectedViewController(), nullptr);
}

TEST(TabBarController, TheBarDrawsItsBackgroundAndEachItemsFont)
{
    TabBarController tabs;
    tabs.setViewControllers({titled("a"), titled("b")});
    tabs.resize(200, 400);
    TabBar *bar = tabs.tabBar();
    bar->setBackgroundColor(QColor(0x12, 0x34, 0x56));
    tabs.show();
    EXPECT_EQ(bar->grab().toImage().pixelColor(100, 3), QColor(0x12, 0x34, 0x56));

    QImage picture(10, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xAB, 0xCD, 0xEF));
    bar->setBackgroundImage(picture);
    EXPECT_EQ(bar->grab().toImage().pixelColor(100, 3), QColor(0xAB, 0xCD, 0xEF));

    QFont font("Noto Sans Arabic", 9);
    tabs.tabBarItem(1)->setTitleFont(font);
    EXPECT_EQ(bar->titleFontOfItem(1), font);
    EXPECT_EQ(bar->titleFontOfItem(0).pointSize(), TabBar::DefaultTitlePointSize);
}
