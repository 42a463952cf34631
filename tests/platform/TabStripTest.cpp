#include "ProbeScreen.h"

#include <platform/TabStrip.h>
#include <platform/Window.h>

#include <support/TestSupport.h>

#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;
using platformtest::Journal;
using platformtest::ProbeScreen;

namespace {

// Makes a probe screen per tab, named after the tab, and counts what it made.
class Tabs final : public TabStripDelegate
{
public:
    ViewController *viewControllerForTab(TabStrip *, int index) override
    {
        made.append(index);
        return new ProbeScreen(QStringLiteral("tab%1").arg(index), journal);
    }
    Journal journal = platformtest::newJournal();
    QList<int> made;
};

// A strip on a shown window, right to left.
class TabStripTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        strip = new TabStrip({"همه", "اخبار", "راهنما"}, &tabs);
        window.setRootViewController(strip);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        tabs.journal->clear();
    }

    // Drags the finger across the page from the middle by dx.
    void swipe(int dx)
    {
        QWidget *page = strip->pageAt(strip->currentIndex());
        const QPoint from = page->rect().center();
        QTest::mousePress(page, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(page, from + QPoint(dx * step / 4, 3));
        QTest::mouseRelease(page, Qt::LeftButton, {}, from + QPoint(dx, 3));
    }

    // A tap where the title is drawn, delivered to the widget there.
    void tapTitle(int index)
    {
        const QPoint at = strip->titleRect(index).center();
        QWidget *under = strip->childAt(at);
        ASSERT_NE(under, nullptr);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(strip, at));
    }

    Tabs tabs;
    Window window;
    TabStrip *strip = nullptr;
};

} // namespace

TEST_F(TabStripTest, TheFirstTabIsOnTheRightAndOnlyShownTabsGetAScreen)
{
    EXPECT_EQ(strip->currentIndex(), 0);
    EXPECT_EQ(tabs.made, QList<int>({0}));
    EXPECT_GT(strip->titleRect(0).left(), strip->titleRect(1).left());
    EXPECT_GT(strip->titleRect(1).left(), strip->titleRect(2).left());
    EXPECT_EQ(strip->pageAt(1), nullptr);
}

TEST_F(TabStripTest, ATapOnATitleShowsItsTabAndTheScreensAppearAndDisappear)
{
    tapTitle(2);

    EXPECT_EQ(strip->currentIndex(), 2);
    EXPECT_EQ(tabs.made, QList<int>({0, 2}));
    EXPECT_EQ(*tabs.journal, QStringList({"tab0.willDisappear", "tab2.didLoad", "tab2.willAppear",
                                          "tab0.didDisappear", "tab2.didAppear"}));

    // Back to a tab made before: its screen is kept.
    tapTitle(0);
    EXPECT_EQ(tabs.made, QList<int>({0, 2}));
    EXPECT_TRUE(strip->pageAt(0)->isVisible());
}

TEST_F(TabStripTest, TheSelectedTitleHasItsOwnColourAndFont)
{
    QFont normal = strip->font();
    normal.setPointSize(10);
    QFont selected = normal;
    selected.setPointSize(13);
    strip->setTitleColors(Qt::black, Qt::red);
    strip->setTitleFonts(normal, selected);

    EXPECT_EQ(strip->titleColor(0), QColor(Qt::red));
    EXPECT_EQ(strip->titleFont(0).pointSize(), 13);
    EXPECT_EQ(strip->titleColor(1), QColor(Qt::black));
    EXPECT_EQ(strip->titleFont(1).pointSize(), 10);
}

TEST_F(TabStripTest, ASwipeToTheRightShowsTheNextTabAndToTheLeftThePreviousOne)
{
    swipe(120);
    EXPECT_EQ(strip->currentIndex(), 1);
    swipe(120);
    EXPECT_EQ(strip->currentIndex(), 2);
    swipe(120); // past the last tab nothing moves
    EXPECT_EQ(strip->currentIndex(), 2);
    swipe(-120);
    EXPECT_EQ(strip->currentIndex(), 1);

    // A short drag is no swipe.
    swipe(20);
    EXPECT_EQ(strip->currentIndex(), 1);
}

TEST(TabStripLongTest, AStripOfThousandsOfTitlesIsDrawnWithItsTitlesSideBySide)
{
    QStringList titles;
    for (int i = 0; i < 3000; ++i)
        titles.append(QStringLiteral("دسته %1").arg(i));
    Tabs tabs;
    Window window;
    auto *strip = new TabStrip(titles, &tabs);
    window.setRootViewController(strip);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(window.grab().isNull());
    for (int i : {1, 1500, 2999})
        EXPECT_EQ(strip->titleRect(i).right() + 1, strip->titleRect(i - 1).left()) << i;

    strip->setCurrentIndex(1500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.grab().isNull());
    EXPECT_EQ(strip->currentIndex(), 1500);
}
