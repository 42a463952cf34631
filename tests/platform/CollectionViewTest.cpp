/*
 * Checks CollectionView's cell management and scrolling. A counting data source records which
 * indexes are asked for and which are selected, and cells count prepareForReuse, so tests can
 * prove that only cells in view are made, each is asked once, cells are reused, and reloadData
 * asks the count again. Fixtures build phone-shaped pages: a scrolling LinearLayout with a banner
 * over a grid that does not scroll itself, a sideways row, or a grid that scrolls on its own,
 * while inView works out separately which items the page shows. Drags, clicks and wheel turns go
 * through realinput to check how drags, flings and wheel steps are shared between a row and the
 * page, and what is reported.
 */
#include <support/RealInput.h>

#include <platform/CollectionView.h>
#include <platform/KineticScroll.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>

#include <support/TestSupport.h>

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using platform::CollectionView;
using platform::CollectionViewCell;

namespace {

// The one identifier every cell factory is registered under and every dequeue uses.
const QString CellId = QStringLiteral("Cell");

// Counts each reuse into a counter owned by the fixture, which must outlive the cells.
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
    explicit ProbeSource(int items)
        : count(items)
    {
    }

    // Counts each question, so a test can see reloadData ask exactly once more; count may be
    // changed before a reload.
    int numberOfItems(CollectionView * /*view*/) override
    {
        ++countQuestions;
        return count;
    }
    // Records every request in order, repeats included, so comparing its size with its set of
    // distinct indexes finds duplicates.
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

// A set, so the comparison ignores the order of visibleCells.
std::set<int> visibleIndexes(const CollectionView &view)
{
    std::set<int> out;
    for (CollectionViewCell *cell : view.visibleCells())
        out.insert(cell->index());
    return out;
}

// Inclusive at both ends; empty when first is past last.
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
    // RowPitch is ItemHeight plus the 5-point line spacing; two 180-wide items with 5 points
    // between them fit the 375 width, so the grid has two columns.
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
        // A starting height only; with scrolling off, the grid's height is expected to grow to its
        // content height.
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
        // Walks the rows while each row's first item exists; an odd last item sits alone.
        for (int row = 0; 2 * row < items; ++row) {
            const int top = BannerHeight + row * RowPitch;
            // The row overlaps the page's visible band: its top is above the bottom edge and its
            // bottom below the top edge. At scroll 0 with 667 points, rows start at 300, 480, 660
            // and 840; the first three qualify, 660 by 7 points, so items 0 to 5 are in view.
            if (top < scroll + pageHeight && top + ItemHeight > scroll) {
                out.insert(2 * row);
                if (2 * row + 1 < items)
                    out.insert(2 * row + 1);
            }
        }
        return out;
    }

    // Moves the page's scroll bar; tests check the grid's cells right after, with no pump.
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
    // Before the window shows, the source is not consulted at all.
    EXPECT_TRUE(f.source.asked.empty()) << "nothing is asked before the window shows";

    f.window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !f.source.asked.empty(); }));
    testsupport::pump(20);
    // With its own scrolling off, the grid is as tall as its content.
    EXPECT_EQ(f.grid->height(), f.grid->contentSize().height());
    // 500 rows of two items, 180 apart, with no spacing after the last: 89995.
    EXPECT_EQ(f.grid->contentSize().height(), 500 * NestedGrid::RowPitch - 5);
    EXPECT_EQ(std::set<int>(f.source.asked.begin(), f.source.asked.end()),
              NestedGrid::inView(0, 1000));
    // Equal sizes mean no index was asked twice.
    EXPECT_EQ(f.source.asked.size(), NestedGrid::inView(0, 1000).size()) << "asked once each";
    EXPECT_EQ(visibleIndexes(*f.grid), NestedGrid::inView(0, 1000));

    // A 1000-point page shows rows starting at 300, 480, 660 and 840, so items 0 to 7.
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

    // About 300 + 89995 - 667 points, far past 80000.
    const int bottom = f.page->scrollArea()->verticalScrollBar()->maximum();
    ASSERT_GT(bottom, 80000);
    int mostAlive = 0;
    bool lastAsked = false;
    // Steps 250 points at a time and stops once the last item has been asked for.
    for (int scroll = 250; scroll <= bottom && !lastAsked; scroll += 250) {
        f.source.asked.clear();
        f.scrollTo(scroll);
        const std::set<int> expected = NestedGrid::inView(scroll, 1000);
        ASSERT_EQ(visibleIndexes(*f.grid), expected) << "at " << scroll;
        for (int index : f.source.asked)
            ASSERT_TRUE(expected.count(index)) << index << " asked out of view at " << scroll;
        lastAsked = std::count(f.source.asked.begin(), f.source.asked.end(), 999) == 1;
        // Item 999 is asked in the same step it comes into view, not earlier.
        ASSERT_EQ(lastAsked, expected.count(999) == 1) << "at " << scroll;
        mostAlive = std::max(mostAlive, f.grid->aliveCellCount());
    }
    EXPECT_TRUE(lastAsked);
    // Cells alive at once stay within twice the six of the first screen plus 8, so 20, however far
    // the page scrolls.
    EXPECT_LE(mostAlive, 2 * int(NestedGrid::inView(0, 1000).size()) + 8);
    // About 500 rows pass through view, so most cells shown must come back through reuse.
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
    // 7-point top margin. With 3 items the grid has 2 rows, 355 tall, so below starts at 300 + 355
    // + 7 = 662.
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
    // Reload with the count now 1000: one count question, only cells in view asked, one content
    // size report of 89995, and below moves to 300 + 89995 + 7 = 90302.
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
    // 925 points is ten 100-point rows, but the 400-point window shows only four, so items 0 to 7
    // are expected: what is asked follows what the window shows, not the grid's own height.
    grid->setGeometry(0, 0, 375, 925);
    // Two columns of 187 fit in 375 with no spacing.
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
    // Item 500 starts row 250; four rows from there are items 500 to 507, and only those are
    // asked.
    grid->scrollToItem(500);
    EXPECT_EQ(visibleIndexes(*grid), range(500, 507));
    EXPECT_EQ(std::set<int>(source.asked.begin(), source.asked.end()), range(500, 507));
}

TEST(CollectionView, ACellOfAnotherKindThanAskedIsLoggedAndItsItemLeftEmpty)
{
    // Given a grid whose identifier makes plain cells, and a source that asks for probe cells
    struct WrongKindSource final : platform::CollectionViewDataSource
    {
        int numberOfItems(CollectionView * /*view*/) override { return 2; }
        CollectionViewCell *cellForItem(CollectionView *view, int index) override
        {
            ++asked;
            // Asks for a ProbeCell from an identifier whose factory makes plain cells.
            return view->dequeue<ProbeCell>(CellId, index);
        }
        int asked = 0;
    } source;
    platform::LogRecorder log;
    QWidget window;
    window.resize(375, 400);
    auto *grid = new CollectionView(&window);
    grid->setGeometry(0, 0, 375, 400);
    grid->setItemSize(QSize(187, 100));
    grid->registerCell(CellId, [] { return new CollectionViewCell; });
    grid->setDataSource(&source);

    // When the grid shows
    window.show();
    // Waits until both items have been asked for.
    ASSERT_TRUE(testsupport::waitUntil([&] { return source.asked >= 2; }));

    // Then nothing is shown, nothing is cast, and the log says which identifier was wrong
    EXPECT_TRUE(grid->visibleCells().isEmpty());
    EXPECT_TRUE(
        std::any_of(log.entries().begin(), log.entries().end(), [](const platform::LogLine &line) {
            // The log line starts with the identifier in quotes.
            return line.text.startsWith("Cell \"Cell\": ");
        }));
}

TEST(CollectionView, RightToLeftGridsStartAtTheRightAndRowsAtTheRightEdge)
{
    QWidget window;
    // Right to left on the window, inherited by both views.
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
    // Only two row items are asked, since the third would start at 5 - 30 - 170 = -195.
    ASSERT_TRUE(testsupport::waitUntil([&] { return rowSource.asked.size() == 2; }));

    // Right to left, item 0 takes the right column at 375 - 180 = 195, item 1 the left at 0, and
    // item 2 starts the next row at 100 + 5 = 105.
    EXPECT_EQ(grid->cellForItem(0)->geometry(), QRect(195, 0, 180, 100));
    EXPECT_EQ(grid->cellForItem(1)->geometry(), QRect(0, 0, 180, 100));
    EXPECT_EQ(grid->cellForItem(2)->geometry(), QRect(195, 105, 180, 100));
    // In the sideways row the 100-tall items sit centred in its 200 height at y 50; item 0 ends at
    // the right edge, x 375 - 170 = 205, and item 1 is 30 further left at 205 - 30 - 170 = 5.
    EXPECT_EQ(row->cellForItem(0)->geometry(), QRect(205, 50, 170, 100));
    EXPECT_EQ(row->cellForItem(1)->geometry(), QRect(5, 50, 170, 100));
    EXPECT_EQ(row->cellForItem(2), nullptr) << "the third item is off the left edge";
    // The content width counts all three items and the two gaps: 570.
    EXPECT_EQ(row->contentSize(), QSize(3 * 170 + 2 * 30, 100));
}

namespace {

// A phone page as the main page builds it: a banner that is a button, a row of products that
// scrolls sideways, and a two-column grid that does not scroll itself; right to left.
struct PageWithRow
{
    // Shows the window at once, so tests wait until the row's first three items are visible before
    // acting.
    PageWithRow()
        : rowSource(20)
        , gridSource(40)
        , page(new platform::LinearLayout(&window))
        , banner(new QPushButton(QStringLiteral("banner")))
        , row(new CollectionView)
        , grid(new CollectionView)
    {
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(375, 667);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        banner->setFixedSize(375, 200);
        QObject::connect(banner, &QPushButton::clicked, [this] { ++bannerClicks; });
        page->addView(banner);
        // The row is 225 tall with 185-tall items and scrolls only sideways.
        row->setFixedSize(375, 225);
        row->setScrollDirection(CollectionView::ScrollDirection::Horizontal);
        row->setItemSize(QSize(140, 185));
        row->setMinimumLineSpacing(0);
        grid->resize(375, 100);
        grid->setScrollEnabled(false);
        grid->setItemSize(QSize(187, 175));
        grid->setMinimumInteritemSpacing(0);
        grid->setMinimumLineSpacing(1);
        // Both views share the one factory and reuse counter.
        for (CollectionView *view : {row, grid})
            view->registerCell(CellId, [this] { return new ProbeCell(&reuses); });
        row->setDataSource(&rowSource);
        grid->setDataSource(&gridSource);
        page->addView(row);
        page->addView(grid);
        window.show();
    }

    [[nodiscard]] int pageOffset() const { return page->contentOffset().y(); }
    [[nodiscard]] bool settled() const
    {
        return !platform::KineticScroll::isMoving(page->scrollArea()->viewport()) &&
               !platform::KineticScroll::isMoving(row);
    }
    // A point of view in the window's coordinates.
    [[nodiscard]] QPoint at(QWidget *view, QPoint pos) const { return view->mapTo(&window, pos); }

    ProbeSource rowSource; // outlive the window and its views
    ProbeSource gridSource;
    int reuses = 0;
    int bannerClicks = 0;
    QWidget window;
    platform::LinearLayout *page;
    QPushButton *banner;
    CollectionView *row;
    CollectionView *grid;
};

} // namespace

TEST(CollectionView, ARowTakesSidewaysDragsAndHandsVerticalOnesToThePage)
{
    PageWithRow f;
    ASSERT_TRUE(testsupport::waitUntil([&] { return visibleIndexes(*f.row) == range(0, 2); }));

    // Right to left, the finger pulls the row to the right to see what follows.
    realinput::dragAndRest(&f.window, f.at(f.row, {100, 100}), f.at(f.row, {350, 110}));
    // Dragged 250 points to the right, the row's offset becomes 250 and the page does not move.
    EXPECT_EQ(f.row->contentOffset(), QPoint(250, 0));
    EXPECT_EQ(f.pageOffset(), 0);
    EXPECT_TRUE(visibleIndexes(*f.row).count(4));

    // Upwards on the row: the page scrolls, the row stays.
    realinput::dragAndRest(&f.window, f.at(f.row, {200, 150}), f.at(f.row, {210, 30}));
    // A 120-point upward drag with a 10-point sideways wobble scrolls the page by 120 and leaves
    // the row.
    EXPECT_EQ(f.pageOffset(), 120);
    EXPECT_EQ(f.row->contentOffset(), QPoint(250, 0));

    // On the banner and on the grid that cannot scroll by itself: the page scrolls, the
    // banner is not clicked.
    realinput::dragAndRest(&f.window, f.at(f.banner, {100, 190}), f.at(f.banner, {100, 90}));
    // 100 points on the banner take the page to 220 and 80 on the grid to 300; a drag that starts
    // on the banner does not click it.
    EXPECT_EQ(f.pageOffset(), 220);
    realinput::dragAndRest(&f.window, f.at(f.grid, {100, 100}), f.at(f.grid, {100, 20}));
    EXPECT_EQ(f.pageOffset(), 300);
    EXPECT_EQ(f.bannerClicks, 0);

    // Sideways on the grid: nothing can scroll that way, and a drag is no tap.
    realinput::dragAndRest(&f.window, f.at(f.grid, {300, 100}), f.at(f.grid, {100, 100}));
    // Nothing scrolls, and neither the row nor the grid selects an item.
    EXPECT_EQ(f.pageOffset(), 300);
    EXPECT_TRUE(f.rowSource.selected.isEmpty());
    EXPECT_TRUE(f.gridSource.selected.isEmpty());

    // A press and release without a drag is a tap.
    CollectionViewCell *cell = f.grid->cellForItem(2);
    ASSERT_NE(cell, nullptr);
    // A plain click on item 2 selects it.
    realinput::click(cell, {10, 10});
    EXPECT_EQ(f.gridSource.selected, QList<int>{2});
    // At offset 300 the 200-tall banner is above the view, so the page goes back to the top before
    // it is clicked.
    f.page->setContentOffset({0, 0});
    realinput::click(f.banner, {10, 10});
    EXPECT_EQ(f.bannerClicks, 1);
}

namespace {

// A grid that scrolls itself over the whole window: two columns of rows 100 points tall.
struct ScrollingGrid
{
    explicit ScrollingGrid(int items)
        : source(items)
        , grid(new CollectionView(&window))
    {
        window.resize(375, 667);
        // Fills the 375 by 667 window and scrolls by itself.
        grid->setGeometry(window.rect());
        grid->setItemSize(QSize(187, 100));
        grid->setMinimumInteritemSpacing(0);
        grid->setMinimumLineSpacing(0);
        grid->registerCell(CellId, [this] { return new ProbeCell(&reuses); });
        grid->setDataSource(&source);
        window.show();
    }

    ProbeSource source; // outlives the window and its grid
    int reuses = 0;
    QWidget window;
    CollectionView *grid;
};

} // namespace

TEST(CollectionView, AFlingGoesOnAfterTheReleaseAndAPressStopsItWithoutATap)
{
    ScrollingGrid f(1000);
    CollectionView *grid = f.grid;
    QWidget &window = f.window;
    const ProbeSource &source = f.source;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !grid->visibleCells().isEmpty(); }));

    // 300 points in six steps: quick enough for the content to keep moving after release.
    realinput::drag(&window, {100, 600}, {100, 300}, 6);
    const int atRelease = grid->contentOffset().y();
    EXPECT_GT(atRelease, 0);
    // The fling must carry the content more than 300 points past where the finger let go.
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return grid->contentOffset().y() > atRelease + 300;
    })) << "the content flings on after the finger has let go";
    EXPECT_TRUE(platform::KineticScroll::isMoving(grid));

    // A press during the fling stops it at once.
    realinput::click(&window, {100, 300});
    EXPECT_FALSE(platform::KineticScroll::isMoving(grid));
    const int caught = grid->contentOffset().y();
    // After 200 ms of events the offset has not moved on.
    testsupport::pump(200);
    EXPECT_EQ(grid->contentOffset().y(), caught);
    EXPECT_TRUE(source.selected.isEmpty()) << "the press that stops a fling is not a tap";

    // A slow drag that rests before letting go moves exactly with the finger.
    realinput::dragAndRest(&window, {100, 500}, {100, 400});
    testsupport::pump(200);
    // Resting before release leaves no fling: 100 points of drag give exactly 100 points.
    EXPECT_EQ(grid->contentOffset().y(), caught + 100);
}

TEST(CollectionView, TheWheelScrollsThePageAndSidewaysOrWithShiftTheRowUnderIt)
{
    PageWithRow f;
    ASSERT_TRUE(testsupport::waitUntil([&] { return visibleIndexes(*f.row) == range(0, 2); }));
    const QPoint onRow(200, 100);
    const QPoint onGrid(100, 50);

    realinput::wheel(f.row, onRow, {0, -120}); // one notch towards the user: down the page
    EXPECT_GT(f.pageOffset(), 0);
    // The row cannot scroll vertically, so the notch goes to the page.
    EXPECT_EQ(f.row->contentOffset(), QPoint(0, 0));
    const int afterRow = f.pageOffset();
    realinput::wheel(f.grid, onGrid, {0, -120});
    EXPECT_GT(f.pageOffset(), afterRow);

    const int page = f.pageOffset();
    realinput::wheel(f.row, onRow, {120, 0}); // tilted left: right to left, further on
    EXPECT_GT(f.row->contentOffset().x(), 0);
    const int tilted = f.row->contentOffset().x();
    // With Shift a vertical notch scrolls the row sideways, and the page stays.
    realinput::wheel(f.row, onRow, {0, -120}, Qt::ShiftModifier);
    EXPECT_GT(f.row->contentOffset().x(), tilted);
    EXPECT_EQ(f.pageOffset(), page);
}

TEST(CollectionView, TheWheelOverARowWhoseItemsAllFitScrollsThePage)
{
    PageWithRow f;
    ASSERT_TRUE(testsupport::waitUntil([&] { return visibleIndexes(*f.row) == range(0, 2); }));
    // Two 140-wide items fit in 375, so the row has nothing to scroll.
    f.rowSource.count = 2;
    f.row->reloadData();
    ASSERT_TRUE(testsupport::waitUntil([&] { return visibleIndexes(*f.row) == range(0, 1); }));

    realinput::wheel(f.row, {200, 100}, {0, -120});
    EXPECT_GT(f.pageOffset(), 0);
    EXPECT_EQ(f.row->contentOffset(), QPoint(0, 0));
    const int page = f.pageOffset();
    // A sideways notch over a row that cannot scroll moves neither the row nor the page.
    realinput::wheel(f.row, {200, 100}, {120, 0});
    EXPECT_EQ(f.row->contentOffset(), QPoint(0, 0));
    EXPECT_EQ(f.pageOffset(), page);
}

TEST(CollectionView, ContentOffsetChangesAreReportedAndTheIndicatorShowsWhileMoving)
{
    ScrollingGrid f(100);
    CollectionView *grid = f.grid;
    QWidget &window = f.window;
    ASSERT_TRUE(testsupport::waitUntil([&] { return !grid->visibleCells().isEmpty(); }));
    // The indicator is found by object name and is hidden while nothing moves.
    QWidget *indicator = grid->findChild<QWidget *>(QStringLiteral("scrollIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_FALSE(indicator->isVisible());

    QList<QPair<QPoint, QPoint>> reported;
    QObject::connect(grid, &CollectionView::contentOffsetChanged, [&](QPoint from, QPoint to) {
        reported.append({from, to});
    });
    realinput::dragAndRest(&window, {100, 500}, {100, 400});
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported.first().first, QPoint(0, 0));
    EXPECT_EQ(reported.last().second, QPoint(0, 100));
    // Each report starts where the previous one ended.
    for (qsizetype i = 1; i < reported.size(); ++i)
        EXPECT_EQ(reported.at(i).first, reported.at(i - 1).second);
    EXPECT_TRUE(indicator->isVisible());
    EXPECT_GT(indicator->y(), 0);
    // A thin bar at most 4 wide, below the top once the content has moved.
    EXPECT_LE(indicator->width(), 4);

    reported.clear();
    realinput::wheel(grid, {100, 100}, {0, -120});
    // One wheel notch gives one report.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().first, QPoint(0, 100));
    reported.clear();
    grid->setContentOffset({0, 30});
    // The report starts at 160, so the notch moved the content 60 points from 100.
    EXPECT_EQ(reported, (QList<QPair<QPoint, QPoint>>{{QPoint(0, 160), QPoint(0, 30)}}));
    // The indicator hides again once the scrolling stops.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !indicator->isVisible(); }));
}

TEST(CollectionView, AListAtItsEndLeavesTheDragToThePageAroundIt)
{
    QWidget window;
    window.resize(375, 667);
    auto *page = new platform::LinearLayout(&window);
    page->setGeometry(window.rect());
    ProbeSource source(100);
    int reuses = 0;
    auto *banner = new QWidget;
    banner->setFixedSize(375, 300);
    page->addView(banner);
    auto *list = new CollectionView;
    list->setFixedSize(375, 500);
    list->setItemSize(QSize(375, 100));
    list->registerCell(CellId, [&] { return new ProbeCell(&reuses); });
    list->setDataSource(&source);
    page->addView(list);
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !list->visibleCells().isEmpty(); }));
    // The page's content is 300 + 500 = 800 tall in a 667 window, so 133 is its end; the list then
    // spans the window from 167 to 667.
    page->setContentOffset({0, 133}); // the page's end: the list fills the window's bottom

    // Up: the list moves on.
    realinput::dragAndRest(&window, {100, 500}, {100, 400});
    // On a 100-point upward drag the list can still scroll, so it takes the drag.
    EXPECT_EQ(list->contentOffset(), QPoint(0, 100));
    EXPECT_EQ(page->contentOffset(), QPoint(0, 133));
    // Down twice: the list goes back to its top, then the page comes back.
    realinput::dragAndRest(&window, {100, 300}, {100, 400});
    EXPECT_EQ(list->contentOffset(), QPoint(0, 0));
    realinput::dragAndRest(&window, {100, 300}, {100, 400});
    // The list is at its top, so the 100-point downward drag moves the page from 133 to 33.
    EXPECT_EQ(page->contentOffset(), QPoint(0, 33));
    EXPECT_EQ(list->contentOffset(), QPoint(0, 0));
}
