/*
 * Shows a table as a one-column vertical CollectionView. The nested Source turns
 * TableViewDataSource calls into CollectionViewDataSource calls. m_heights caches one measured
 * height per row for AutomaticHeight rows, with -1 meaning not measured yet. numberOfItems sizes
 * that cache, cellForItem fills an entry when a row's cell is first made, and sizeForItem clears
 * the cache when the width changes and uses the estimated height until a row is measured. The
 * row-editing methods keep the cache aligned with row numbers before passing the change on to the
 * view.
 */
#include "TableView.h"

#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {
// Line colour under rows while separators are visible; setSeparatorVisible swaps it for an invalid
// QColor.
const QColor SeparatorColor(0xc8, 0xc7, 0xcc);
} // namespace

// Turns the rows of a table into the items of a one-column collection view, and measures the
// rows that size themselves.
class TableView::Source final : public CollectionViewDataSource
{
public:
    explicit Source(TableView *table)
        : m_table(table)
    {
    }

    int numberOfItems(CollectionView * /*view*/) override
    {
        TableViewDataSource *rows = m_table->m_dataSource;
        // No data source gives zero rows, and a negative count is clamped to zero.
        const int count = rows ? std::max(0, rows->numberOfRows(m_table)) : 0;
        // Existing heights are kept and new rows are padded with -1; a shrinking count drops the
        // trailing entries.
        m_table->m_heights.resize(size_t(count), -1);
        return count;
    }

    CollectionViewCell *cellForItem(CollectionView *view, int index) override
    {
        TableViewDataSource *rows = m_table->m_dataSource;
        if (!rows)
            return nullptr;
        CollectionViewCell *cell = rows->cellForRow(m_table, index);
        // Measures only a cell that exists, whose row is inside the cache, has not been measured
        // yet and has AutomaticHeight.
        if (cell && index < int(m_table->m_heights.size()) &&
            m_table->m_heights[size_t(index)] < 0 &&
            rows->heightForRow(m_table, index) == AutomaticHeight) {
            const int height = measure(cell, view->width());
            m_table->m_heights[size_t(index)] = height;
            // The layout already assumed the estimate, so it is told only when the height differs:
            // with estimate 44, a row measured at 44 causes no relayout.
            if (height != m_table->m_estimatedHeight)
                view->itemSizesChanged({index});
        }
        return cell;
    }

    QSize sizeForItem(CollectionView *view, int index) override
    {
        TableViewDataSource *rows = m_table->m_dataSource;
        // m_measuredWidth starts at -1, so the first call always resets every height to
        // unmeasured.
        if (view->width() != m_table->m_measuredWidth) {
            // Heights depend on the width: measure again.
            m_table->m_measuredWidth = view->width();
            std::fill(m_table->m_heights.begin(), m_table->m_heights.end(), -1);
        }
        int height = rows ? rows->heightForRow(m_table, index) : 44;
        // A row past the end of the cache, or one not measured yet, counts with the estimated
        // height.
        if (height == AutomaticHeight && index < int(m_table->m_heights.size())) {
            int &measured = m_table->m_heights[size_t(index)];
            // A row in view (after a change of width) is measured on its cell at once.
            if (CollectionViewCell *cell = view->cellForItem(index); measured < 0 && cell)
                measured = measure(cell, view->width());
            height = measured >= 0 ? measured : m_table->m_estimatedHeight;
        } else if (height == AutomaticHeight) {
            height = m_table->m_estimatedHeight;
        }
        // Rows always span the view's width; a negative height from the source is clamped to zero.
        return QSize(view->width(), std::max(0, height));
    }

    void didSelectItem(CollectionView * /*view*/, int index) override
    {
        if (TableViewDataSource *rows = m_table->m_dataSource)
            rows->didSelectRow(m_table, index);
    }

private:
    static int measure(QWidget *cell, int width)
    {
        // Polishing first lets style-dependent sizes apply before the height is asked for.
        cell->ensurePolished();
        const int height =
            cell->hasHeightForWidth() ? cell->heightForWidth(width) : cell->sizeHint().height();
        return std::max(0, height);
    }

    TableView *m_table;
};

TableView::TableView(QWidget *parent)
    : QWidget(parent)
    , m_source(std::make_unique<Source>(this))
    , m_view(new CollectionView(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    m_view->setScrollDirection(CollectionView::ScrollDirection::Vertical);
    m_view->setMinimumInteritemSpacing(0);
    m_view->setSectionInset({});
    // Separators are on by default, which also sets the 1 px line spacing between rows.
    setSeparatorVisible(true);
    connect(m_view, &CollectionView::contentOffsetChanged, this, &TableView::contentOffsetChanged);
    connect(m_view, &CollectionView::contentSizeChanged, this, [this](QSize size) {
        // With scrolling off the table follows its content height, so the page around it scrolls.
        if (!m_view->isScrollEnabled())
            setFixedHeight(size.height());
    });
}

TableView::~TableView()
{
    // The view is a child that QWidget deletes only after m_source is destroyed, so its pointer to
    // the Source is cleared first.
    m_view->setDataSource(nullptr);
}

void TableView::setDataSource(TableViewDataSource *source)
{
    m_dataSource = source;
    m_heights.clear();
    // The view gets the internal Source only while a real data source is set.
    m_view->setDataSource(source ? m_source.get() : nullptr);
}

void TableView::registerCell(const QString &id, std::function<CollectionViewCell *()> factory)
{
    m_view->registerCell(id, std::move(factory));
}

CollectionViewCell *TableView::dequeueReusableCell(const QString &id, int row)
{
    return m_view->dequeueReusableCell(id, row);
}

void TableView::setEstimatedRowHeight(int height)
{
    m_estimatedHeight = std::max(0, height);
    // Relayout so that rows not yet measured take the new estimate.
    m_view->relayout();
}

void TableView::setTableHeaderView(QWidget *view)
{
    m_view->setHeaderView(view);
}

void TableView::setTableFooterView(QWidget *view)
{
    m_view->setFooterView(view);
}

QWidget *TableView::tableHeaderView() const
{
    return m_view->headerView();
}

QWidget *TableView::tableFooterView() const
{
    return m_view->footerView();
}

void TableView::setScrollEnabled(bool on)
{
    m_view->setScrollEnabled(on);
    if (on) {
        // Lifts the fixed height set while scrolling was off.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        setFixedHeight(m_view->contentSize().height());
    }
}

void TableView::reloadData()
{
    m_heights.clear();
    m_view->reloadData();
}

void TableView::reloadRows(const QList<int> &rows)
{
    for (int row : rows) {
        // Row numbers outside the cache are skipped.
        if (row >= 0 && row < int(m_heights.size()))
            m_heights[size_t(row)] = -1;
    }
    m_view->reloadItems(rows);
}

void TableView::insertRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Ascending, without duplicates, so each insertion uses row numbers after the change:
    // inserting rows 1 and 3 into [a,b,c] gives [a,-1,b,-1,c]. A row equal to the size appends.
    // The view still gets the list as passed.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : std::as_const(sorted)) {
        if (row >= 0 && row <= int(m_heights.size()))
            m_heights.insert(m_heights.begin() + row, -1);
    }
    m_view->insertItems(rows);
}

void TableView::removeRows(const QList<int> &rows)
{
    QList<int> sorted = rows;
    // Descending, so that erasing a later row does not shift earlier ones: removing 0 and 2 from
    // [a,b,c] erases c, then a, leaving [b].
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : std::as_const(sorted)) {
        if (row >= 0 && row < int(m_heights.size()))
            m_heights.erase(m_heights.begin() + row);
    }
    m_view->removeItems(rows);
}

void TableView::scrollToRow(int row, ScrollPosition position)
{
    m_view->scrollToItem(row, position);
}

int TableView::numberOfRows() const
{
    return m_view->numberOfItems();
}

CollectionViewCell *TableView::cellForRow(int row) const
{
    return m_view->cellForItem(row);
}

QList<CollectionViewCell *> TableView::visibleCells() const
{
    return m_view->visibleCells();
}

QRect TableView::rectForRow(int row) const
{
    const QRect r = m_view->rectForItem(row);
    // A null rect is passed through unchanged; any other rect is moved by the view's position into
    // the table's coordinates.
    return r.isNull() ? r : r.translated(m_view->pos());
}

QPoint TableView::contentOffset() const
{
    return m_view->contentOffset();
}

void TableView::setContentOffset(QPoint offset)
{
    m_view->setContentOffset(offset);
}

QSize TableView::contentSize() const
{
    return m_view->contentSize();
}

void TableView::tapRow(int row)
{
    m_view->tapItem(row);
}

void TableView::setBackgroundColor(const QColor &color)
{
    m_view->setBackgroundColor(color);
}

void TableView::setSeparatorVisible(bool visible)
{
    m_separatorVisible = visible;
    m_view->m_separatorColor = visible ? SeparatorColor : QColor();
    // The 1 px gap between rows holds the line; when hidden, rows touch.
    m_view->setMinimumLineSpacing(visible ? 1 : 0);
}

} // namespace platform
