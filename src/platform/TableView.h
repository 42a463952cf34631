#pragma once

#include "CollectionView.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TableView;

// What a table view shows: full-width rows of their own heights.
class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRows(TableView *view) = 0;
    // Implementations get their cell from view->dequeueReusableCell.
    virtual CollectionViewCell *cellForRow(TableView *view, int row) = 0;
    // A height in pixels, or TableView::AutomaticHeight for a row as tall as its cell wants.
    virtual int heightForRow(TableView * /*view*/, int /*row*/) { return 44; }
    virtual void didSelectRow(TableView * /*view*/, int /*row*/) {}
};

// A vertical list of full-width rows; rows are asked for only when they come into view and go
// back to the pool when they leave it. It scrolls as CollectionView does (drag with momentum,
// wheel, indicator), or, with scrolling off, is as tall as its rows and scrolls with the page
// around it.
//
// Rows of AutomaticHeight size themselves: a row's height is its cell's height for the
// table's width (QWidget::heightForWidth, else its size hint), measured when the row first
// comes into view and kept until the row is reloaded or the width changes; until then the
// row counts with the estimated height. What the customer looks at stays in place when rows
// above it find their heights.
class TableView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int AutomaticHeight = -1;
    using ScrollPosition = CollectionView::ScrollPosition;

    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    // Not owned. The owner clears it before the source is destroyed, or outlives the view.
    void setDataSource(TableViewDataSource *source);
    void registerCell(const QString &id, std::function<CollectionViewCell *()> factory);
    CollectionViewCell *dequeueReusableCell(const QString &id, int row);
    // The same as the kind T (see cellOfKind): nullptr, logged, for a cell of another kind.
    template <typename T> T *dequeue(const QString &id, int row)
    {
        return cellOfKind<T>(dequeueReusableCell(id, row), id);
    }

    // Rows of AutomaticHeight not measured yet count with this height (44).
    void setEstimatedRowHeight(int height);
    // A full-width view above the first row and one below the last, scrolling with the rows;
    // ownership taken. Their heights are measured as the rows' are.
    void setTableHeaderView(QWidget *view);
    void setTableFooterView(QWidget *view);
    [[nodiscard]] QWidget *tableHeaderView() const;
    [[nodiscard]] QWidget *tableFooterView() const;
    // Off: the table is as tall as its content and the page around it scrolls.
    void setScrollEnabled(bool on);

    // Asks the number of rows again and the rows in view; every height is measured again.
    void reloadData();
    // Those rows are asked for and measured again; the others stay as they are.
    void reloadRows(const QList<int> &rows);
    // The data source already holds the new rows (row numbers after the change) or no longer
    // holds the removed ones (row numbers before the change). The rows in view that stay
    // keep their cells; only rows that come into view are asked for.
    void insertRows(const QList<int> &rows);
    void removeRows(const QList<int> &rows);
    // Scrolls the table (or, with scrolling off, the page around it) to show the row.
    void scrollToRow(int row, ScrollPosition position = ScrollPosition::Start);

    [[nodiscard]] int numberOfRows() const;
    // The visible cell of that row, or nullptr.
    [[nodiscard]] CollectionViewCell *cellForRow(int row) const;
    // In row order.
    [[nodiscard]] QList<CollectionViewCell *> visibleCells() const;
    // The row's frame in the table's coordinates (it may lie outside the table).
    [[nodiscard]] QRect rectForRow(int row) const;
    [[nodiscard]] QPoint contentOffset() const;
    void setContentOffset(QPoint offset);
    [[nodiscard]] QSize contentSize() const;
    // As a tap on the row: tells the data source the row was selected.
    void tapRow(int row);
    void setBackgroundColor(const QColor &color);
    // A thin line under every row (on by default).
    void setSeparatorVisible(bool visible);

signals:
    // The table's content offset changed: by a drag, a fling, the wheel or code.
    void contentOffsetChanged(QPoint oldOffset, QPoint newOffset);

private:
    class Source;

    // The measured height of each row (-1: not measured), for the width they were measured at.
    std::vector<int> m_heights;
    int m_measuredWidth = -1;
    int m_estimatedHeight = 44;
    std::unique_ptr<Source> m_source;
    CollectionView *m_view;
    TableViewDataSource *m_dataSource = nullptr;
    bool m_separatorVisible = true;
};

} // namespace platform
