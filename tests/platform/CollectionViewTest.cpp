#include <platform/CollectionView.h>
#include <platform/LinearLayout.h>

#include <support/TestSupport.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

using platform::CollectionView;
using platform::CollectionViewCell;

namespace {

const QString CellId = QStringLiteral("Cell");

class ProbeCell final : public CollectionViewCell
{
public:
    explicit ProbeCell(int *reuses)
        : m_reuses(reuses)
    {
    }
    void prepareForReuse() override { ++*m_reuses; }

private:
    int *m_reuses;
};

// Counts what the view asks; hands out cells of one registered kind.
class ProbeSource final : public platform::CollectionViewDataSource
{
public:
    explicit ProbeSource(int count)
        : count(count)
    {
    }

    int numberOfItems(CollectionView * /*view*/) override
    {
        ++countQuestions;
        return count;
    }
    CollectionViewCell *cellForItem(CollectionView *view, int index) override
    {
        asked.push_back(index);
        return view->dequeueReusableCell(CellId, index);
    }
    void didSelectItem(CollectionView * /*view*/, int index) override { selected.append(index); }

    int count;
    int countQuestions = 0;
    std::vector<int> asked;
    QList<int> selected;
};

std::set<int> visibleIndexes(const CollectionView &view)
{
    std::set<int> out;
    for (CollectionViewCell *cell : view.visibleCells())
        out.insert(cell->index());
    return out;
}

std::set<int> range(int first, int last)
{
    std::set<int> out;
    for (int i = first; i <= last; ++i)
        out.insert(i);
    return out;
}

// The main page's shape: a phone window, a page that scrolls, a 300-point banner and under it
// a grid that does not scroll itself: two columns of 180 x 175 items, rows 180 apart.
struct NestedGrid
{
    static constexpr int BannerHeight = 300;
    static constexpr int RowPitch = 180;
    static constexpr int ItemHeight = 175;
    static constexpr int PageHeight = 667;

    explicit NestedGrid(int items)
        : source(items)
        , page(new platform::LinearLayout(&window))
        , grid(new CollectionView)
    {
        window.resize(375, PageHeight);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        auto *banner = new QWidget;
        banner->resize(375, BannerHeight);
        page->addView(banner);
        grid->resize(375, 100);
        grid->setItemSize(QSize(180, ItemHeight));
        grid->setMinimumInteritemSpacing(5);
        grid->setMinimumLineSpacing(5);
        grid->setScrollEnabled(false);
        grid->registerCell(CellId, [this] { return new ProbeCell(&reuses); });
        grid->setDataSource(&source);
        page->addView(grid);
    }

    // Items of the rows that the page shows at that scroll position.
    static std::set<int> inView(int scroll, int items, int pageHeight = PageHeight)
    {
        std::set<int> out;
        for (int row = 0; 2 * row < items; ++row) {
            const int top = BannerHeight + row * RowPitch;
            if (top < scroll + pageHeight && top + ItemHeight > scroll) {
                out.insert(2 * row);
                if (2 * row + 1 < items)
                    out.insert(2 * row + 1);
            }
        }
        return out;
    }

    void scrollTo(int value) { page->scrollArea()->verticalScrollBar()->setValue(value); }

    ProbeSource source; // outlives the window and its grid
    int reuses = 0;
    QWidget window;
    platform::LinearLayout *page;
    CollectionView *grid;
};

} // namespace

TEST(CollectionView, NestedGridOfAThousandAsksOnlyForTheCellsThePageShowsAndFollowsAResize)
{
    NestedGrid f(1000);
    testsupport::pump(20);
    EXPECT_TRUE(f.source.asked.empty()) << "nothing is asked before the window shows";

    f.window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !f.source.asked.empty(); }));
    testsupport::pump(20);
    EXPECT_EQ(f.grid->height(), f.grid->contentSize().height());
    EXPECT_EQ(f.grid->contentSize().height(), 500 * NestedGrid::RowPitch - 5);
    EXPECT_EQ(std::set<int>(f.source.asked.begin(), f.source.asked.end()),
              NestedGrid::inView(0, 1000));
    EXPECT_EQ(f.source.asked.size(), NestedGrid::inView(0, 1000).size()) << "asked once each";
    EXPECT_EQ(visibleIndexes(*f.grid), NestedGrid::inView(0, 1000));

    f.window.resize(375, 1000);
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return visibleIndexes(*f.grid) == NestedGrid::inView(0, 1000, 1000); }));
}

TEST(CollectionView, ScrollingThePageAsksForTheNextCellsReusesAndAsksForTheLastOnlyAtTheEnd)
{
    NestedGrid f(1000);
    f.window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !f.source.asked.empty(); }));
    testsupport::pump(20);

    const int bottom = f.page->scrollArea()->verticalScrollBar()->maximum();
    ASSERT_GT(bottom, 80000);
    int mostAlive = 0;
    bool lastAsked = false;
    for (int scroll = 250; scroll <= bottom && !lastAsked; scroll += 250) {
        f.source.asked.clear();
        f.scrollTo(scroll);
        const std::set<int> expected = NestedGrid::inView(scroll, 1000);
        ASSERT_EQ(visibleIndexes(*f.grid), expected) << "at " << scroll;
        for (int index : f.source.asked)
            ASSERT_TRUE(expected.count(index)) << index << " asked out of view at " << scroll;
        lastAsked = std::count(f.source.asked.begin(), f.source.asked.end(), 999) == 1;
        ASSERT_EQ(lastAsked, expected.count(999) == 1) << "at " << scroll;
        mostAlive = std::max(mostAlive, f.grid->aliveCellCount());
    }
    EXPECT_TRUE(lastAsked);
    EXPECT_LE(mostAlive, 2 * int(NestedGrid::inView(0, 1000).size()) + 8);
    EXPECT_GT(f.reuses, 900) << "cells that left the view came back through prepareForReuse";

    // Away and back: the last cell is asked for again.
    f.scrollTo(0);
    f.source.asked.clear();
    f.scrollTo(bottom);
    EXPECT_EQ(std::count(f.source.asked.begin(), f.source.asked.end(), 999), 1);
    EXPECT_EQ(f.grid->cellForItem(999)->index(), 999);
    EXPECT_EQ(f.grid->cellForItem(0), nullptr);
}

TEST(CollectionView, ReloadAsksTheCountAgainAndOnlyTheCellsInViewAndThePageFollowsTheHeight)
{
    NestedGrid f(3);
    auto *below = new QWidget;
    below->resize(375, 40);
    f.page->addView(below, QMargins(0, 7, 0, 0));
    f.window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return f.source.asked.size() == 3; }));
    EXPECT_EQ(below->y(), NestedGrid::BannerHeight + 2 * NestedGrid::RowPitch - 5 + 7);

    QList<QSize> reported;
    QObject::connect(f.grid, &CollectionView::contentSizeChanged,
                     [&](QSize size) { reported.append(size); });
    const int questions = f.source.countQuestions;
    f.source.count = 1000;
    f.source.asked.clear();
    f.grid->reloadData();
    testsupport::pump(20);

    EXPECT_EQ(f.source.countQuestions, questions + 1);
    EXPECT_EQ(std::set<int>(f.source.asked.begin(), f.source.asked.end()),
              NestedGrid::inView(0, 1000));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().height(), 500 * NestedGrid::RowPitch - 5);
    EXPECT_EQ(below->y(), NestedGrid::BannerHeight + 500 * NestedGrid::RowPitch - 5 + 7);
}

TEST(CollectionView, ASelfScrollingGridAsksOnlyWhatTheWindowShowsAndScrollsToAnItem)
{
    QWidget window;
    window.resize(375, 400);
    ProbeSource source(1000);
    int reuses = 0;
    // Taller than the window: the window clips it.
    auto *grid = new CollectionView(&window);
    grid->setGeometry(0, 0, 375, 925);
    grid->setItemSize(QSize(187, 100));
    grid->setMinimumInteritemSpacing(0);
    grid->setMinimumLineSpacing(0);
    grid->registerCell(CellId, [&] { return new ProbeCell(&reuses); });
    grid->setDataSource(&source);
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !source.asked.empty(); }));
    testsupport::pump(20);
    EXPECT_EQ(visibleIndexes(*grid), range(0, 7));

    source.asked.clear();
    grid->scrollToItem(500);
    EXPECT_EQ(visibleIndexes(*grid), range(500, 507));
    EXPECT_EQ(std::set<int>(source.asked.begin(), source.asked.end()), range(500, 507));
}

TEST(CollectionView, RightToLeftGridsStartAtTheRightAndRowsAtTheRightEdge)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(375, 667);
    ProbeSource gridSource(3);
    ProbeSource rowSource(3);
    int reuses = 0;
    auto *grid = new CollectionView(&window);
    auto *row = new CollectionView(&window);
    grid->setGeometry(0, 0, 375, 300);
    row->setGeometry(0, 300, 375, 200);
    row->setScrollDirection(CollectionView::ScrollDirection::Horizontal);
    grid->setItemSize(QSize(180, 100));
    grid->setMinimumInteritemSpacing(5);
    grid->setMinimumLineSpacing(5);
    row->setItemSize(QSize(170, 100));
    row->setMinimumLineSpacing(30);
    for (CollectionView *view : {grid, row})
        view->registerCell(CellId, [&] { return new ProbeCell(&reuses); });
    grid->setDataSource(&gridSource);
    row->setDataSource(&rowSource);
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return gridSource.asked.size() == 3; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return rowSource.asked.size() == 2; }));

    EXPECT_EQ(grid->cellForItem(0)->geometry(), QRect(195, 0, 180, 100));
    EXPECT_EQ(grid->cellForItem(1)->geometry(), QRect(0, 0, 180, 100));
    EXPECT_EQ(grid->cellForItem(2)->geometry(), QRect(195, 105, 180, 100));
    EXPECT_EQ(row->cellForItem(0)->geometry(), QRect(205, 50, 170, 100));
    EXPECT_EQ(row->cellForItem(1)->geometry(), QRect(5, 50, 170, 100));
    EXPECT_EQ(row->cellForItem(2), nullptr) << "the third item is off the left edge";
    EXPECT_EQ(row->contentSize(), QSize(3 * 170 + 2 * 30, 100));
}

TEST(CollectionView, DraggingARowSidewaysBringsTheNextItemsAndATapSelectsTheItem)
{
    QWidget window;
    window.setLayoutDirection(Qt::RightToLeft);
    window.resize(375, 300);
    ProbeSource source(20);
    int reuses = 0;
    auto *row = new CollectionView(&window);
    row->setGeometry(0, 0, 375, 225);
    row->setScrollDirection(CollectionView::ScrollDirection::Horizontal);
    row->setItemSize(QSize(150, 200));
    row->setMinimumLineSpacing(0);
    row->registerCell(CellId, [&] { return new ProbeCell(&reuses); });
    row->setDataSource(&source);
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return visibleIndexes(*row) == range(0, 2); }));

    // Right to left: the finger pulls the row to the right to see what follows.
    QTest::mousePress(row, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPointF(400, 100), row->mapToGlobal(QPointF(400, 100)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(row, &move);
    QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(400, 100));
    EXPECT_EQ(visibleIndexes(*row), range(2, 4));
    EXPECT_TRUE(source.selected.isEmpty()) << "a drag is not a tap";

    QTest::mouseClick(row->cellForItem(3), Qt::LeftButton, {}, QPoint(10, 10));
    row->tapItem(19);
    row->tapItem(20);
    EXPECT_EQ(source.selected, (QList<int>{3, 19}));
}
