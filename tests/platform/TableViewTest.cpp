#include <support/RealInput.h>

#include <platform/KineticScroll.h>
#include <platform/LinearLayout.h>
#include <platform/Log.h>
#include <platform/TableView.h>

#include <support/TestSupport.h>

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using platform::CollectionViewCell;
using platform::TableView;

namespace {

const QString RowId = QStringLiteral("Row");

class Rows final : public platform::TableViewDataSource
{
public:
    int numberOfRows(TableView * /*view*/) override { return count; }
    CollectionViewCell *cellForRow(TableView *view, int row) override
    {
        asked.append(row);
        return view->dequeueReusableCell(RowId, row);
    }
    int heightForRow(TableView * /*view*/, int row) override { return row == 1 ? 80 : 44; }
    void didSelectRow(TableView * /*view*/, int row) override { selected.append(row); }

    int count = 100;
    QList<int> asked;
    QList<int> selected;
};

struct Table
{
    explicit Table(bool separators)
    {
        window.resize(300, 200);
        table = new TableView(&window);
        table->setGeometry(window.rect());
        table->setSeparatorVisible(separators);
        table->registerCell(RowId, [] { return new CollectionViewCell; });
        table->setDataSource(&rows);
        window.show();
    }

    Rows rows; // outlives the table
    QWidget window;
    TableView *table = nullptr;
};

} // namespace

TEST(TableView, RowsFillTheWidthWithTheirOwnHeightsAndOnlyRowsInViewAreAsked)
{
    struct Case
    {
        bool separators;
        int pitch; // from one row to the next, after the tall second row
        QList<int> inView;
    };
    for (const Case &c : {Case{true, 45, {0, 1, 2, 3}}, Case{false, 44, {0, 1, 2, 3}}}) {
        Table t(c.separators);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !t.rows.asked.isEmpty(); }));
        testsupport::pump(20);
        EXPECT_EQ(t.rows.asked, c.inView) << c.separators;
        EXPECT_EQ(t.table->numberOfRows(), 100);
        EXPECT_EQ(t.table->cellForRow(0)->geometry(), QRect(0, 0, 300, 44));
        EXPECT_EQ(t.table->cellForRow(1)->geometry(), QRect(0, c.pitch, 300, 80));
        EXPECT_EQ(t.table->cellForRow(2)->y(), c.pitch + 80 + (c.pitch - 44));
        EXPECT_EQ(t.table->cellForRow(4), nullptr);
    }
}

TEST(TableView, ATapSelectsTheRowAndAReloadAsksOnlyForTheRowsInView)
{
    Table t(true);
    ASSERT_TRUE(testsupport::waitUntil([&] { return t.table->visibleCells().size() == 4; }));
    realinput::click(t.table->cellForRow(2), QPoint(5, 5));
    t.table->tapRow(0);
    t.table->tapRow(100);
    EXPECT_EQ(t.rows.selected, (QList<int>{2, 0}));

    t.rows.count = 2;
    t.rows.asked.clear();
    t.table->reloadData();
    EXPECT_EQ(t.rows.asked, (QList<int>{0, 1}));
    EXPECT_EQ(t.table->visibleCells().size(), 2);
}

namespace {

// A row of text: words of 30 points on lines of 20 points, 8 points of padding; it wraps at
// the width it is given.
class NoteCell final : public CollectionViewCell
{
public:
    int words = 1;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int perLine = std::max(1, width / 30);
        return 8 + 20 * ((words + perLine - 1) / perLine);
    }
};

const QString NoteId = QStringLiteral("Note");

class Notes final : public platform::TableViewDataSource
{
public:
    explicit Notes(std::vector<int> rows)
        : words(std::move(rows))
    {
    }
    int numberOfRows(TableView * /*view*/) override { return int(words.size()); }
    CollectionViewCell *cellForRow(TableView *view, int row) override
    {
        asked.append(row);
        auto *cell = static_cast<NoteCell *>(view->dequeueReusableCell(NoteId, row));
        cell->words = words[size_t(row)];
        return cell;
    }
    int heightForRow(TableView * /*view*/, int /*row*/) override
    {
        return TableView::AutomaticHeight;
    }

    std::vector<int> words;
    QList<int> asked;
};

struct NoteTable
{
    NoteTable(std::vector<int> words, QSize size)
        : notes(std::move(words))
    {
        window.resize(size);
        table = new TableView(&window);
        table->setGeometry(window.rect());
        table->setSeparatorVisible(false);
        table->registerCell(NoteId, [] { return new NoteCell; });
        table->setDataSource(&notes);
        window.show();
    }

    [[nodiscard]] QRect rowRect(int row) const { return table->rectForRow(row); }

    Notes notes; // outlives the table
    QWidget window;
    TableView *table = nullptr;
};

std::vector<int> repeated(std::vector<int> pattern, int times)
{
    std::vector<int> out;
    for (int i = 0; i < times; ++i)
        out.insert(out.end(), pattern.begin(), pattern.end());
    return out;
}

} // namespace

TEST(TableView, RowsOfAutomaticHeightTakeTheHeightTheirCellsNeedAtTheTablesWidth)
{
    // 300 points hold 10 words a line.
    NoteTable t({1, 10, 25, 11}, QSize(300, 400));
    ASSERT_TRUE(testsupport::waitUntil([&] { return t.table->visibleCells().size() == 4; }));
    EXPECT_EQ(t.rowRect(0), QRect(0, 0, 300, 28));
    EXPECT_EQ(t.rowRect(1), QRect(0, 28, 300, 28));
    EXPECT_EQ(t.rowRect(2), QRect(0, 56, 300, 68));
    EXPECT_EQ(t.rowRect(3), QRect(0, 124, 300, 48));
    EXPECT_EQ(t.table->contentSize().height(), 172);

    // Narrower: 5 words a line.
    t.window.resize(150, 400);
    t.table->setGeometry(t.window.rect());
    ASSERT_TRUE(testsupport::waitUntil([&] { return t.rowRect(3).height() == 68; }));
    EXPECT_EQ(t.rowRect(1), QRect(0, 28, 150, 48));
    EXPECT_EQ(t.rowRect(2), QRect(0, 76, 150, 108));

    // Heights are kept until the row is reloaded.
    t.notes.words[0] = 12;
    t.notes.asked.clear();
    t.table->reloadData();
    t.notes.words[1] = 20;
    t.table->setContentOffset({0, 1});
    t.table->setContentOffset({0, 0});
    EXPECT_EQ(t.rowRect(1).height(), 48);
    t.table->reloadRows({1});
    EXPECT_EQ(t.rowRect(0).height(), 68);
    EXPECT_EQ(t.rowRect(1).height(), 88);
    EXPECT_EQ(t.rowRect(2).top(), 156);
}

TEST(TableView, HeaderAndFooterScrollWithTheRowsAndScrollToRowShowsARowWhereAsked)
{
    NoteTable t(repeated({1, 25, 11}, 40), QSize(300, 400));
    auto *header = new QWidget;
    header->setFixedHeight(60);
    auto *footer = new NoteCell;
    footer->words = 15;
    t.table->setTableHeaderView(header);
    t.table->setTableFooterView(footer);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !t.table->visibleCells().isEmpty(); }));
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 60));
    EXPECT_EQ(t.rowRect(0).top(), 60);

    struct Case
    {
        TableView::ScrollPosition position;
        std::function<bool(QRect)> placed;
    };
    const QList<Case> cases{
        {TableView::ScrollPosition::Start, [](QRect r) { return r.top() == 0; }},
        {TableView::ScrollPosition::Middle,
         [](QRect r) { return std::abs(r.center().y() - 200) <= 1; }},
        {TableView::ScrollPosition::End, [](QRect r) { return r.bottom() == 399; }},
    };
    for (int row : {61, 10, 100}) {
        for (const Case &c : cases) {
            t.table->scrollToRow(row, c.position);
            ASSERT_NE(t.table->cellForRow(row), nullptr) << row;
            EXPECT_TRUE(c.placed(t.rowRect(row)))
                << row << " at " << int(c.position) << " lies at " << t.rowRect(row).y();
            EXPECT_EQ(t.table->cellForRow(row)->geometry(), t.rowRect(row));
        }
    }

    t.table->scrollToRow(119, TableView::ScrollPosition::Start);
    EXPECT_EQ(t.table->contentOffset().y() + 400, t.table->contentSize().height());
    EXPECT_EQ(footer->geometry(), QRect(0, t.rowRect(119).bottom() + 1, 300, 48));
    EXPECT_EQ(footer->geometry().bottom(), 399);
}

TEST(TableView, InsertedAndRemovedRowsLeaveTheOtherCellsAsTheyAre)
{
    NoteTable t(std::vector<int>(100, 10), QSize(300, 200)); // rows of 28
    ASSERT_TRUE(testsupport::waitUntil([&] { return t.table->visibleCells().size() == 8; }));
    QList<CollectionViewCell *> before;
    for (int row = 0; row < 8; ++row)
        before.append(t.table->cellForRow(row));

    // One long row in at 1 and one at 150 (off screen).
    t.notes.words.insert(t.notes.words.begin() + 1, 25);
    t.notes.words.push_back(1);
    t.notes.asked.clear();
    t.table->insertRows({1, 101});
    EXPECT_EQ(t.notes.asked, QList<int>{1}) << "only the new row in view is asked for";
    EXPECT_EQ(t.table->numberOfRows(), 102);
    EXPECT_EQ(t.table->cellForRow(0), before.at(0));
    EXPECT_EQ(t.table->cellForRow(2), before.at(1));
    EXPECT_EQ(t.rowRect(1), QRect(0, 28, 300, 68));
    EXPECT_EQ(t.rowRect(2).top(), 96);
    EXPECT_EQ(t.table->cellForRow(2)->geometry(), t.rowRect(2));

    // Removing rows 0 and 1 brings rows from below into view.
    t.notes.words.erase(t.notes.words.begin(), t.notes.words.begin() + 2);
    t.notes.asked.clear();
    t.table->removeRows({0, 1});
    EXPECT_EQ(t.table->cellForRow(0), before.at(1));
    EXPECT_EQ(t.rowRect(0).top(), 0);
    for (int row : t.notes.asked)
        EXPECT_GE(row, 4) << "rows that were in view are not asked again";
    EXPECT_EQ(t.table->visibleCells().size(), 8);

    // A count that does not add up reloads everything, with a log line.
    platform::LogRecorder log;
    t.notes.asked.clear();
    t.table->insertRows({3}); // the source holds no new row
    EXPECT_EQ(t.notes.asked.size(), 8);
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST(TableView, ATableThatDoesNotScrollItselfIsAsTallAsItsRowsAndDragsScrollThePage)
{
    QWidget window;
    window.resize(375, 400);
    auto *page = new platform::LinearLayout(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    Notes notes(std::vector<int>(30, 25)); // rows of 68 at 375 points
    auto *table = new TableView;
    table->resize(375, 100);
    table->setSeparatorVisible(false);
    table->setScrollEnabled(false);
    table->registerCell(NoteId, [] { return new NoteCell; });
    table->setDataSource(&notes);
    page->addView(table);
    window.show();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !table->visibleCells().isEmpty(); }));
    testsupport::pump(20);
    EXPECT_EQ(table->height(), table->contentSize().height());
    EXPECT_LE(notes.asked.size(), 10) << "only the rows the page shows are asked for";

    QList<QPoint> tableOffsets;
    QList<QPoint> pageOffsets;
    QObject::connect(table, &TableView::contentOffsetChanged,
                     [&](QPoint, QPoint to) { tableOffsets.append(to); });
    QObject::connect(page, &platform::LinearLayout::contentOffsetChanged,
                     [&](QPoint, QPoint to) { pageOffsets.append(to); });
    realinput::dragAndRest(table, {100, 300}, {100, 100});
    EXPECT_EQ(page->contentOffset(), QPoint(0, 200));
    EXPECT_EQ(pageOffsets.last(), QPoint(0, 200));
    EXPECT_TRUE(tableOffsets.isEmpty());
    EXPECT_NE(table->cellForRow(7), nullptr);

    table->scrollToRow(20);
    EXPECT_EQ(page->contentOffset().y(), table->rectForRow(20).top() + table->y());
}
