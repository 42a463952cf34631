#include <platform/TableView.h>

#include <support/TestSupport.h>

#include <QTest>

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
    QTest::mouseClick(t.table->cellForRow(2), Qt::LeftButton, {}, QPoint(5, 5));
    t.table->tapRow(0);
    t.table->tapRow(100);
    EXPECT_EQ(t.rows.selected, (QList<int>{2, 0}));

    t.rows.count = 2;
    t.rows.asked.clear();
    t.table->reloadData();
    EXPECT_EQ(t.rows.asked, (QList<int>{0, 1}));
    EXPECT_EQ(t.table->visibleCells().size(), 2);
}
