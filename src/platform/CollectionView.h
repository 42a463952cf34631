#pragma once

#include "CellPool.h"
#include "FlowLayout.h"
#include "PressTracker.h"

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

namespace platform {

class ScrollIndicator;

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
//
// The customer scrolls it by dragging anywhere on it (with momentum, see KineticScroll) and
// with the wheel: a vertical view takes the vertical wheel, a row the sideways wheel and Shift
// with the wheel (and the plain wheel when no page around it scrolls); what the view cannot
// take (its items all fit, or it has reached its end) goes on to the page around it. A thin
// indicator shows the position while the content moves. A press and release on an item
// without a drag selects it.
class CollectionView : public QWidget
{
    Q_OBJECT
public:
    enum class ScrollDirection { Vertical, Horizontal };
    // Where scrollToItem puts the item in the view.
    enum class ScrollPosition { Start, Middle, End, Nearest };

    explicit CollectionView(QWidget *parent = nullptr);
    ~CollectionView() override;

    // Not owned. The owner clears it before the source is destroyed, or outlives the view.
    void setDataSource(CollectionViewDataSource *source);
    [[nodiscard]] CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void registerCell(const QString &reuseIdentifier,
                      std::function<CollectionViewCell *()> factory);
    // A free cell of that identifier, or a new one.
    CollectionViewCell *dequeueReusableCell(const QString &reuseIdentifier, int index);
    // The same as the kind T (see cellOfKind): nullptr, logged, for a cell of another kind.
    template <typename T> T *dequeue(const QString &reuseIdentifier, int index)
    {
        return cellOfKind<T>(dequeueReusableCell(reuseIdentifier, index), reuseIdentifier);
    }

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
    // Vertical views: a full-width view above the first item and one below the last; they
    // scroll with the items. Ownership taken (the previous one is deleted); nullptr removes
    // it. Their height is their height for the view's width (else their size hint), measured
    // again when the width changes or their layout asks for it.
    void setHeaderView(QWidget *view);
    void setFooterView(QWidget *view);
    [[nodiscard]] QWidget *headerView() const { return m_header; }
    [[nodiscard]] QWidget *footerView() const { return m_footer; }

    // Asks numberOfItems again and asks again for the cells in view only.
    void reloadData();
    // The cells of those items are asked for again (their sizes too).
    void reloadItems(const QList<int> &indexes);
    // The data source already holds the new items (indexes after the change) or no longer
    // holds the removed ones (indexes before the change). Cells of the other items stay as
    // they are; only cells that come into view are asked for. A count that does not add up
    // reloads everything.
    void insertItems(const QList<int> &indexes);
    void removeItems(const QList<int> &indexes);
    // The sizes of those items changed (the data source gives the new ones): the flow is laid
    // out again, and what the customer looks at stays in place.
    void itemSizesChanged(const QList<int> &indexes);
    [[nodiscard]] int numberOfItems() const { return m_count; }
    // The size of the flow of all items, insets, header and footer included.
    [[nodiscard]] QSize contentSize() const { return m_contentSize; }
    // The view's own scroll position (right to left, x counts from the right end).
    [[nodiscard]] QPoint contentOffset() const { return offsetPoint(); }
    void setContentOffset(QPoint offset);
    // In index order.
    [[nodiscard]] QList<CollectionViewCell *> visibleCells() const;
    // The visible cell of that item, or nullptr.
    [[nodiscard]] CollectionViewCell *cellForItem(int index) const;
    // The item's frame in the view's own coordinates (it may lie outside the view).
    [[nodiscard]] QRect rectForItem(int index) const;
    // Cells in view plus pooled ones.
    [[nodiscard]] int aliveCellCount() const;
    // A view that does not scroll itself asks the page around it to show the item.
    void scrollToItem(int index, ScrollPosition position = ScrollPosition::Start);
    // As a tap on the item: tells the data source the item was selected.
    void tapItem(int index);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void contentSizeChanged(QSize size);
    // The view's own content offset changed: by a drag, a fling, the wheel or code.
    void contentOffsetChanged(QPoint oldOffset, QPoint newOffset);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TableView;

    void relayout();
    // Lays out again after those items changed their sizes; the first item in view whose
    // size did not change keeps its place on screen.
    void relayoutKeepingInPlace(const QList<int> &changed);
    void computeLayout();
    void updateGeometryForContent();
    void updateVisibleCells();
    void scheduleUpdate();
    void watchAncestors();
    void placeVisibleCells();
    void placeSupplementaryViews();
    void recycleAll();
    void setSupplementaryView(QPointer<QWidget> &slot, QWidget *view);
    [[nodiscard]] int supplementaryHeight(QWidget *view) const;
    // Re-keys the cells in view after an insertion or removal; cells of removed items go
    // back to the pool.
    void remapVisible(const std::function<int(int)> &newIndexOf);
    void applyCountChange(int expected, const std::function<int(int)> &newIndexOf);
    // Frames are kept left-to-right ("logical"); a right-to-left view mirrors them on screen.
    [[nodiscard]] QRect mirrored(const QRect &r) const;
    [[nodiscard]] QPoint offsetPoint() const;
    [[nodiscard]] QRect viewRect(int index) const;
    [[nodiscard]] QRect visibleLogicalRect() const;
    [[nodiscard]] int itemAt(QPoint viewPos) const;
    [[nodiscard]] int maxScrollOffset() const;
    [[nodiscard]] int offsetFor(int index, ScrollPosition position) const;
    void setScrollOffset(int offset);
    // Sets the offset (clamped) and tells who listens.
    void applyOffset(int offset, bool showIndicator);
    // The position QScroller works with: sideways from the left end of the content.
    [[nodiscard]] QPointF scrollerPosition() const;

    // Measuring passes in one update: cells that change their sizes move others into view.
    static constexpr int MaxSizingPasses = 8;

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
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_footer;
    int m_headerHeight = 0;
    int m_footerHeight = 0;
    ScrollIndicator *m_indicator;

    int m_count = 0;
    FlowLayout m_flow;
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
    QList<int> m_sizesChanged; // asked for during an update, applied after it

    PressTracker m_press;
};

} // namespace platform
