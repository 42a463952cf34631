#include "TableView.h"

#include <QVBoxLayout>

namespace platform {

namespace {
const QColor SeparatorColor(0xc8, 0xc7, 0xcc);
} // namespace

// Turns the rows of a table into the items of a one-column collection view.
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
        return rows ? rows->numberOfRows(m_table) : 0;
    }

    CollectionViewCell *cellForItem(CollectionView * /*view*/, int index) override
    {
        TableViewDataSource *rows = m_table->m_dataSource;
        return rows ? rows->cellForRow(m_table, index) : nullptr;
    }

    QSize sizeForItem(CollectionView *view, int index) override
    {
        TableViewDataSource *rows = m_table->m_dataSource;
        const int height = rows ? rows->heightForRow(m_table, index) : 44;
        return QSize(view->width(), std::max(0, height));
    }

    void didSelectItem(CollectionView * /*view*/, int index) override
    {
        if (TableViewDataSource *rows = m_table->m_dataSource)
            rows->didSelectRow(m_table, index);
    }

private:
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
    setSeparatorVisible(true);
}

TableView::~TableView()
{
    m_view->setDataSource(nullptr);
}

void TableView::setDataSource(TableViewDataSource *source)
{
    m_dataSource = source;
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

void TableView::reloadData()
{
    m_view->reloadData();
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
    m_view->setMinimumLineSpacing(visible ? 1 : 0);
}

} // namespace platform
