#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QMap>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;
class QScrollBar;

namespace platform {

class CellPool;

// Base of every grid and list cell. The view that makes a cell names it with the reuse
// identifier it was registered under; index() is the item the cell currently shows.
class CollectionViewCell : public QWidget
{
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget *parent = nullptr);

    [[nodiscard]] QString reuseIdentifier() const { return m_reuseIdentifier; }
    // The item index the cell currently shows, -1 when it shows none.
    [[nodiscard]] int index() const { return m_index; }
    // Called before a cell that showed another item is handed out again.
    virtual void prepareForReuse() {}

private:
    friend class CellPool;
    QString m_reuseIdentifier;
    int m_index = -1;
};

class CollectionView;

// What a collection view shows. The view asks for a cell only when its frame comes into
// the part of the view the customer can see.
class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfItems(CollectionView *view) = 0;
    // Implementations get their cell from view->dequeueReusableCell.
    virtual CollectionViewCell *cellForItem(CollectionView *view, int index) = 0;
    // Default: view->itemSize().
    virtual QSize sizeForItem(CollectionView *view, int index);
    virtual void didSelectItem(CollectionView * /*view*/, int /*index*/) {}
};

// Reusable cells by identifier: makes them through registered factories, hands out free ones
// first and keeps cells that left the view for later. Shared by CollectionView and TableView.
class CellPool final
{
public:
    explicit CellPool(QWidget *owner)
        : m_owner(owner)
    {
    }
    CellPool(const CellPool &) = delete;
    CellPool &operator=(const CellPool &) = delete;

    void registerCell(const QString &id, std::function<CollectionViewCell *()> factory);
    // A free cell of that identifier (prepareForReuse called first) or a new one; nullptr for
    // an identifier nobody registered.
    CollectionViewCell *dequeue(const QString &id, int index);
    // Brackets one question to the data source: cells it dequeued but did not return go back.
    void beginRequest();
    void endRequest(CollectionViewCell *returned);
    // Takes a cell the view shows (made here or handed in by the data source).
    void adopt(CollectionViewCell *cell, int index);
    // Takes a cell back: hidden and kept for reuse.
    void recycle(CollectionViewCell *cell);
    // Deletes free cells beyond that many.
    void trim(int maxFree);
    [[nodiscard]] int aliveCount() const;

private:
    QWidget *m_owner;
    QHash<QString, std::function<CollectionViewCell *()>> m_factories;
    QList<QPointer<CollectionViewCell>> m_free; // oldest first
    QList<QPointer<CollectionViewCell>> m_all;
    QList<QPointer<CollectionViewCell>> m_dequeued;
};

// A scrolling flow of cells: a grid that fills rows right to left and then goes down
// (vertical), or a single row that scrolls sideways and starts at the right edge (horizontal).
// With scrolling off the view is as tall as its content and is meant to sit in a page that
// scrolls; it still makes only the cells the customer can see, whatever encloses it.
//
// What can be seen is the view clipped by every widget around it (the viewport of each
// enclosing scroll area, the window). A view that is not shown asks for nothing. Scrolling
// (its own or of an enclosing scroll area), reloadData and reloadItems ask at once; showing,
// moving and resizing the view or anything around it ask on the next turn of the event loop,
// once the geometry has settled. Rows of a vertical grid that are full spread their items
// over the width; in a horizontal row the line spacing separates the items.
class CollectionView : public QWidget
{
    Q_OBJECT
public:
    enum class ScrollDirection { Vertical, Horizontal };

    explicit CollectionView(QWidget *parent = nullptr);
    ~CollectionView() override;

    // Not owned. The owner clears it before the source is destroyed, or outlives the view.
    void setDataSource(CollectionViewDataSource *source);
    [[nodiscard]] CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void registerCell(const QString &reuseIdentifier,
                      std::function<CollectionViewCell *()> factory);
    // A free cell of that identifier, or a new one.
    CollectionViewCell *dequeueReusableCell(const QString &reuseIdentifier, int index);

    void setScrollDirection(ScrollDirection d);
    [[nodiscard]] ScrollDirection scrollDirection() const { return m_direction; }
    void setItemSize(QSize s);
    [[nodiscard]] QSize itemSize() const { return m_itemSize; }
    void setMinimumLineSpacing(int px);
    void setMinimumInteritemSpacing(int px);
    void setSectionInset(QMargins m);
    // Off: the view does not scroll itself and its height is contentSize().height().
    void setScrollEnabled(bool on);
    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    void setBackgroundColor(const QColor &c);

    // Asks numberOfItems again and asks again for the cells in view only.
    void reloadData();
    void reloadItems(const QList<int> &indexes);
    [[nodiscard]] int numberOfItems() const { return m_count; }
    // The size of the flow of all items, insets included.
    [[nodiscard]] QSize contentSize() const { return m_contentSize; }
    // In index order.
    [[nodiscard]] QList<CollectionViewCell *> visibleCells() const;
    // The visible cell of that item, or nullptr.
    [[nodiscard]] CollectionViewCell *cellForItem(int index) const;
    // Cells in view plus pooled ones.
    [[nodiscard]] int aliveCellCount() const;
    void scrollToItem(int index);
    // As a tap on the item: tells the data source the item was selected.
    void tapItem(int index);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void contentSizeChanged(QSize size);
    void contentOffsetChanged(QPoint oldOffset, QPoint newOffset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TableView;

    // One row of a vertical grid, or one item of a horizontal row, along the scroll axis.
    struct Line
    {
        int first = 0;
        int last = 0;
        int start = 0;
        int end = 0;
    };

    void relayout();
    void computeLayout();
    void updateGeometryForContent();
    void updateVisibleCells();
    void scheduleUpdate();
    void watchAncestors();
    void placeVisibleCells();
    void recycleAll();
    // Frames are kept left-to-right ("logical"); a right-to-left view mirrors them on screen.
    [[nodiscard]] QRect mirrored(const QRect &r) const;
    [[nodiscard]] QPoint offsetPoint() const;
    [[nodiscard]] QRect viewRect(int index) const;
    [[nodiscard]] QRect visibleLogicalRect() const;
    [[nodiscard]] std::vector<int> indexesIn(const QRect &logical) const;
    [[nodiscard]] int itemAt(QPoint viewPos) const;
    [[nodiscard]] int maxScrollOffset() const;
    void setScrollOffset(int offset);
    [[nodiscard]] QScrollBar *enclosingVerticalScrollBar() const;

    CollectionViewDataSource *m_dataSource = nullptr;
    CellPool m_pool;
    ScrollDirection m_direction = ScrollDirection::Vertical;
    QSize m_itemSize{50, 50};
    int m_lineSpacing = 10;
    int m_interitemSpacing = 10;
    QMargins m_inset;
    bool m_scrollEnabled = true;
    QColor m_background;
    QColor m_separatorColor; // tables: a line in the spacing under every row

    int m_count = 0;
    std::vector<QRect> m_frames;
    std::vector<Line> m_lines;
    QSize m_contentSize{0, 0};
    QSize m_reportedSize{-1, -1};
    int m_offset = 0; // own scroll position along the scroll axis
    QMap<int, QPointer<CollectionViewCell>> m_visible;
    QList<QPointer<QWidget>> m_watched;
    QList<QMetaObject::Connection> m_scrollConnections;
    bool m_updatePending = false;
    bool m_inUpdate = false;
    bool m_updateAgain = false;
    bool m_reloadRequested = false;
    bool m_needsReload = false;

    QPointF m_pressGlobal;
    QPoint m_pressPos;
    int m_pressOffset = 0;
    int m_pressOuterValue = 0;
    QPointer<QScrollBar> m_dragBar;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_dragOwn = false;
};

} // namespace platform
