#pragma once

#include "CollectionView.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;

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
    virtual int heightForRow(TableView * /*view*/, int /*row*/) { return 44; }
    virtual void didSelectRow(TableView * /*view*/, int /*row*/) {}
};

// A vertical list of full-width rows that scrolls; rows are asked for only when they come
// into view and go back to the pool when they leave it.
class TableView : public QWidget
{
    Q_OBJECT
public:
    explicit TableView(QWidget *parent = nullptr);
    ~TableView() override;

    // Not owned. The owner clears it before the source is destroyed, or outlives the view.
    void setDataSource(TableViewDataSource *source);
    void registerCell(const QString &id, std::function<CollectionViewCell *()> factory);
    CollectionViewCell *dequeueReusableCell(const QString &id, int row);

    void reloadData();
    [[nodiscard]] int numberOfRows() const;
    // The visible cell of that row, or nullptr.
    [[nodiscard]] CollectionViewCell *cellForRow(int row) const;
    // In row order.
    [[nodiscard]] QList<CollectionViewCell *> visibleCells() const;
    // As a tap on the row: tells the data source the row was selected.
    void tapRow(int row);
    void setBackgroundColor(const QColor &color);
    // A thin line under every row (on by default).
    void setSeparatorVisible(bool visible);

private:
    class Source;

    std::unique_ptr<Source> m_source;
    CollectionView *m_view;
    TableViewDataSource *m_dataSource = nullptr;
    bool m_separatorVisible = true;
};

} // namespace platform
