#include <support/RealInput.h>

#include "MainPageFixture.h"

#include <home/CV1Banner.h>
#include <home/CVSlider.h>
#include <home/blocks/CVHList.h>

#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>
#include <platform/SlideShow.h>
#include <platform/Timer.h>

#include <QPushButton>
#include <QScrollArea>

using mainpagetest::demoDocument;
using testsupport::waitUntil;

namespace {

// The demo shop's main page under a finger and in windows of every size.
class MainPageScrollTest : public mainpagetest::MainPageTest
{
protected:
    [[nodiscard]] platform::LinearLayout *content() const { return page()->linearLayoutView(); }
    [[nodiscard]] int pageOffset() const { return content()->contentOffset().y(); }

    template <typename T> [[nodiscard]] QList<T *> items() const
    {
        QList<T *> found;
        for (QWidget *view : content()->views()) {
            if (auto *item = qobject_cast<T *>(view))
                found.append(item);
        }
        return found;
    }
    [[nodiscard]] CVHList *list(CVHList::Layout layout) const
    {
        for (CVHList *block : items<CVHList>()) {
            if (block->layout() == layout)
                return block;
        }
        return nullptr;
    }

    // Scrolls the page so that the block's top lies 100 points below the window's top.
    void bringIntoView(QWidget *block) const
    {
        content()->setContentOffset({0, block->y() - 100});
        testsupport::pump(20);
    }

    // Drags 100 points up from a point of the block and reports how far the page went.
    int dragUpOn(QWidget *block, QPoint at)
    {
        const int before = pageOffset();
        realinput::dragAndRest(block, at, at - QPoint(0, 100));
        return pageOffset() - before;
    }
};

} // namespace

TEST_F(MainPageScrollTest, ADragAnywhereOnThePageScrollsItAndTapsStillOpenWhatTheyShow)
{
    // The slide show turns by itself only when the clock is advanced: however long the test
    // takes, a slide it sees changed was changed by a drag.
    platform::TestClock clock;
    start(demoDocument());
    CVHList *row = list(CVHList::RowLayout);
    CVHList *grid = list(CVHList::GridLayout);
    ASSERT_TRUE(row && grid);
    ASSERT_TRUE(waitUntil([&] { return !row->collectionV()->visibleCells().isEmpty(); }));
    CVSlider *slider = items<CVSlider>().value(0);
    CV1Banner *banner = items<CV1Banner>().value(0);
    ASSERT_TRUE(slider && banner);
    // The slides stay put on their own (a slow build takes longer than one slide's turn): only
    // a drag could move them.
    slider->slideshow()->stop();
    const int slide = slider->slideshow()->currentIndex();

    EXPECT_EQ(dragUpOn(slider, {150, 150}), 100) << "the slide show";
    bringIntoView(banner);
    EXPECT_EQ(dragUpOn(banner, {150, banner->height() - 10}), 100) << "a banner picture";
    bringIntoView(row);
    EXPECT_EQ(dragUpOn(row, {150, 150}), 100) << "a row of products";
    bringIntoView(grid);
    EXPECT_EQ(dragUpOn(grid, {100, 300}), 100) << "the grid, which does not scroll itself";
    EXPECT_EQ(openedScreen(), nullptr) << "no drag opened anything";
    EXPECT_EQ(slider->slideshow()->currentIndex(), slide);

    // Sideways on the row: the row scrolls, the page stays.
    bringIntoView(row);
    const int page = pageOffset();
    realinput::dragAndRest(row, {100, 150}, {300, 150});
    EXPECT_EQ(row->collectionV()->contentOffset(), QPoint(200, 0));
    EXPECT_EQ(pageOffset(), page);

    // A tap on the banner still opens its products.
    bringIntoView(banner);
    realinput::click(banner, {150, 20});
    EXPECT_TRUE(waitUntil([&] { return openedScreen() != nullptr; }));
}

TEST_F(MainPageScrollTest, EveryResizeLaysThePageOutAgainAtTheNewWidthWithNothingCut)
{
    start(demoDocument());
    CVHList *grid = list(CVHList::GridLayout);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(window->minimumSize(),
              QSize(platform::Screen::MinimumWidth, platform::Screen::MinimumHeight));

    struct Case
    {
        QSize window;
        int column; // the width the blocks take
    };
    for (const Case &c : {Case{{360, 640}, 360}, Case{{1024, 768}, 430}, Case{{375, 667}, 375},
                          Case{{200, 300}, 360}}) {
        window->resize(c.window);
        testsupport::pump(50);
        const int pageWidth = content()->scrollArea()->viewport()->width();
        EXPECT_EQ(platform::Screen::width(), c.column) << c.window.width();
        for (QWidget *view : content()->views()) {
            const char *name = view->metaObject()->className();
            const int width = view == page()->btn_cat() ? c.column - 20 : c.column;
            EXPECT_EQ(view->width(), width) << name << " at " << c.window.width();
            EXPECT_GE(view->x(), 0) << name << " at " << c.window.width();
            EXPECT_LE(view->geometry().right(), pageWidth - 1)
                << name << " at " << c.window.width();
            // Centred in the page.
            EXPECT_LE(std::abs(view->x() + view->width() / 2 - pageWidth / 2), 1) << name;
        }
        EXPECT_EQ(grid->collectionV()->itemSize().width(), (c.column - 1) / 2);
        EXPECT_EQ(items<CV1Banner>().value(0)->height(), c.column / 3);
    }
}

TEST_F(MainPageScrollTest, AnEdgeSwipeOverARowOpensTheMenuAndNeitherScrollsNorTapsTheRow)
{
    start(demoDocument());
    CVHList *row = list(CVHList::RowLayout);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !row->collectionV()->visibleCells().isEmpty(); }));
    bringIntoView(row);
    ASSERT_TRUE(page()->isSwipeGestureEnabled());

    // From the page's right edge inwards, over the row: the leading menu of a right-to-left
    // page lies there.
    const QPoint edge = row->mapFrom(page(), QPoint(page()->width() - 5, 0)) + QPoint(0, 150);
    const QPoint rowOffset = row->collectionV()->contentOffset();
    realinput::dragAndRest(row, edge, edge - QPoint(150, 0));
    EXPECT_TRUE(waitUntil([&] { return page()->isLeftViewVisible(); }));
    EXPECT_EQ(row->collectionV()->contentOffset(), rowOffset);
    EXPECT_EQ(openedScreen(), nullptr);
}

TEST_F(MainPageScrollTest, EveryRowOfThePageReachesItsLastItemWithASidewaysWheelAndWithDrags)
{
    platform::TestClock clock; // the slide show stays on its first picture
    start(demoDocument());
    QWidget *holder = content()->scrollArea()->widget();
    for (const QSize size : {QSize(375, 667), QSize(1280, 800)}) {
        window->resize(size);
        testsupport::pump(50);
        QList<platform::CollectionView *> rows;
        for (auto *view : holder->findChildren<platform::CollectionView *>()) {
            if (view->scrollDirection() == platform::CollectionView::ScrollDirection::Horizontal)
                rows.append(view);
        }
        ASSERT_FALSE(rows.isEmpty());
        for (platform::CollectionView *row : rows) {
            const QString name = row->parentWidget()->metaObject()->className();
            ASSERT_TRUE(waitUntil([&] { return row->numberOfItems() > 0; })) << name.toStdString();
            const QPoint at(row->width() / 2, row->height() / 2);
            // The wheel tilted sideways, one notch after the other, then sideways drags, each
            // back to the start.
            for (int way = 0; way < 2; ++way) {
                row->setContentOffset({0, 0});
                content()->setContentOffset({0, row->mapTo(holder, QPoint()).y() - 100});
                testsupport::pump(20);
                const int page = pageOffset();
                int still = 0; // notches or drags in a row that moved nothing (more may load)
                for (int step = 0; step < 400 && still < 3; ++step) {
                    const QPoint before = row->contentOffset();
                    if (way == 0)
                        realinput::wheel(row, at, {120, 0});
                    else
                        realinput::dragAndRest(row, at - QPoint(140, 0), at + QPoint(140, 0));
                    testsupport::pump(5);
                    still = row->contentOffset() == before ? still + 1 : 0;
                }
                const int last = row->numberOfItems() - 1;
                EXPECT_TRUE(row->rect().contains(row->rectForItem(last)))
                    << name.toStdString() << " at " << size.width() << (way ? " drag" : " wheel")
                    << ": item " << last << " at " << row->rectForItem(last).x();
                if (way == 1) {
                    EXPECT_EQ(pageOffset(), page) << name.toStdString();
                }
            }
        }
    }
}
