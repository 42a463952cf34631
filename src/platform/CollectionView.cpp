/*
 * Keeps the item count and the map from item index to shown cell (m_visible) in step with the data
 * source. Setters store their value and call relayout. Data changes go through reloadData,
 * reloadItems or applyCountChange. applyCountChange asks the source for the count, checks it
 * against the expected one, re-keys the shown cells with an index-mapping function, then lays out
 * and updates the visible cells. Calls made while an update runs are deferred through flags and
 * lists. Around each call into the data source, a QPointer to the view catches a call that
 * destroys it.
 */
#include "CollectionView.h"

#include "KineticScroll.h"
#include "Log.h"
#include "ScrollIndicator.h"

#include <algorithm>
#include <vector>

// Set-up, the data source and the index bookkeeping of insertions, removals and reloads. The
// layout and what is in view: CollectionViewLayout.cpp; scrolling and input:
// CollectionViewScrolling.cpp; reusable cells: CellPool.cpp.

namespace platform {

namespace {

// Keeps the indexes within lowest..highest, then sorts them and removes duplicates; for example,
// {4,1,4,9} with range 0..5 gives {1,4}.
[[nodiscard]] std::vector<int> sortedUnique(const QList<int> &indexes, int lowest, int highest)
{
    std::vector<int> out;
    for (int index : indexes) {
        if (index >= lowest && index <= highest)
            out.push_back(index);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

} // namespace

QSize CollectionViewDataSource::sizeForItem(CollectionView *view, int /*index*/)
{
    // With no view, an invalid size is returned.
    return view ? view->itemSize() : QSize();
}

CollectionView::CollectionView(QWidget *parent)
    : QWidget(parent)
    , m_pool(this)
    , m_indicator(new ScrollIndicator(this))
{
    watchAncestors();
    KineticScroll::enable(this);
}

CollectionView::~CollectionView()
{
    m_dataSource = nullptr;
    // Drops the connections to enclosing scroll areas at the start of destruction.
    for (const QMetaObject::Connection &c : std::as_const(m_scrollConnections))
        disconnect(c);
}

void CollectionView::setDataSource(CollectionViewDataSource *source)
{
    m_dataSource = source;
    // Cells shown for the previous source go back to the pool.
    recycleAll();
    // With no source, the view empties and is laid out at once.
    if (!source) {
        m_count = 0;
        m_needsReload = false;
        relayout();
        return;
    }
    // The first load waits for the owner to finish setting up (cells are often registered
    // after the source is set).
    m_needsReload = true;
    scheduleUpdate();
}

void CollectionView::registerCell(const QString &reuseIdentifier,
                                  std::function<CollectionViewCell *()> factory)
{
    m_pool.registerCell(reuseIdentifier, std::move(factory));
}

CollectionViewCell *CollectionView::dequeueReusableCell(const QString &reuseIdentifier, int index)
{
    return m_pool.dequeue(reuseIdentifier, index);
}

void CollectionView::setScrollDirection(ScrollDirection d)
{
    if (m_direction == d)
        return;
    m_direction = d;
    // The offset was measured along the old axis, so it restarts at 0.
    applyOffset(0, false);
    relayout();
}

void CollectionView::setItemSize(QSize s)
{
    // Negative dimensions are clamped to 0.
    m_itemSize = s.expandedTo(QSize(0, 0));
    relayout();
}

void CollectionView::setMinimumLineSpacing(int px)
{
    m_lineSpacing = std::max(0, px);
    relayout();
}

void CollectionView::setMinimumInteritemSpacing(int px)
{
    m_interitemSpacing = std::max(0, px);
    relayout();
}

void CollectionView::setSectionInset(QMargins m)
{
    m_inset = m;
    relayout();
}

void CollectionView::setScrollEnabled(bool on)
{
    if (m_scrollEnabled == on)
        return;
    m_scrollEnabled = on;
    if (on) {
        // Lifts any height limits, so the view can be sized freely again.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        applyOffset(0, false);
    }
    relayout();
}

void CollectionView::setBackgroundColor(const QColor &c)
{
    m_background = c;
    update();
}

void CollectionView::setHeaderView(QWidget *view)
{
    setSupplementaryView(m_header, view);
}

void CollectionView::setFooterView(QWidget *view)
{
    setSupplementaryView(m_footer, view);
}

void CollectionView::setSupplementaryView(QPointer<QWidget> &slot, QWidget *view)
{
    // Setting the same view again does nothing. The old view is deleted later, and the event
    // filter lets the view see events of the new one.
    if (slot == view)
        return;
    if (slot) {
        slot->removeEventFilter(this);
        slot->hide();
        slot->deleteLater();
    }
    slot = view;
    if (view) {
        view->setParent(this);
        view->installEventFilter(this);
        view->show();
    }
    relayout();
}

int CollectionView::supplementaryHeight(QWidget *view) const
{
    // Horizontal views give headers and footers no height. Otherwise the order is: a fixed height,
    // then the height for the width, then the size hint.
    if (!view || m_direction != ScrollDirection::Vertical)
        return 0;
    if (view->minimumHeight() == view->maximumHeight())
        return view->minimumHeight();
    if (view->hasHeightForWidth())
        return std::max(0, view->heightForWidth(width()));
    return std::max(0, view->sizeHint().height());
}

void CollectionView::reloadData()
{
    // During an update, the reload is only flagged.
    if (m_inUpdate) {
        m_reloadRequested = true;
        return;
    }
    m_needsReload = false;
    QPointer<CollectionView> self(this);
    int count = 0;
    if (m_dataSource)
        count = m_dataSource->numberOfItems(this);
    // numberOfItems may have destroyed the view.
    if (!self)
        return;
    // A negative count counts as zero.
    m_count = std::max(0, count);
    recycleAll();
    relayout();
    updateVisibleCells();
}

void CollectionView::reloadItems(const QList<int> &indexes)
{
    if (m_inUpdate) {
        m_reloadRequested = true;
        return;
    }
    if (m_needsReload) {
        reloadData();
        return;
    }
    // Only the cells of those items are recycled; updateVisibleCells then asks for them again. An
    // index not in view changes nothing.
    for (int index : indexes) {
        const QPointer<CollectionViewCell> cell = m_visible.take(index);
        if (cell)
            m_pool.recycle(cell);
    }
    relayout();
    updateVisibleCells();
}

void CollectionView::insertItems(const QList<int> &indexes)
{
    const std::vector<int> inserted = sortedUnique(indexes, 0, QWIDGETSIZE_MAX);
    // Maps old indexes to new ones. For example, with {1,3} inserted, old 1 becomes 2 and old 2
    // becomes 4.
    applyCountChange(m_count + int(inserted.size()), [inserted](int old) {
        int index = old;
        for (int at : inserted) {
            if (at <= index)
                ++index;
        }
        return index;
    });
}

void CollectionView::removeItems(const QList<int> &indexes)
{
    // Indexes outside the current items are dropped.
    const std::vector<int> removed = sortedUnique(indexes, 0, m_count - 1);
    applyCountChange(m_count - int(removed.size()), [removed](int old) {
        // For example, with {1,3} removed, old 3 gives -1 (removed), old 2 becomes 1 and old 4
        // becomes 2.
        const auto at = std::lower_bound(removed.cbegin(), removed.cend(), old);
        if (at != removed.cend() && *at == old)
            return -1;
        return old - int(at - removed.cbegin());
    });
}

void CollectionView::applyCountChange(int expected, const std::function<int(int)> &newIndexOf)
{
    // During an update, while a reload is pending, or with no source, everything is reloaded
    // instead.
    if (m_inUpdate || m_needsReload || !m_dataSource) {
        reloadData();
        return;
    }
    QPointer<CollectionView> self(this);
    const int count = m_dataSource->numberOfItems(this);
    if (!self)
        return;
    if (count != expected) {
        Log::write(QStringLiteral("CollectionView: the data source holds %1 items where %2 "
                                  "were expected; reloading every item")
                       .arg(count)
                       .arg(expected));
        reloadData();
        return;
    }
    m_count = count;
    remapVisible(newIndexOf);
    relayout();
    updateVisibleCells();
}

void CollectionView::remapVisible(const std::function<int(int)> &newIndexOf)
{
    // The map is emptied first, so cells re-inserted under new keys cannot collide with old ones.
    const QMap<int, QPointer<CollectionViewCell>> visible = std::exchange(m_visible, {});
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        CollectionViewCell *cell = it.value();
        if (!cell)
            continue;
        const int index = newIndexOf(it.key());
        // Cells of removed items, or of indexes past the new count, go back to the pool.
        if (index < 0 || index >= m_count) {
            m_pool.recycle(cell);
            continue;
        }
        m_pool.adopt(cell, index);
        m_visible.insert(index, cell);
    }
}

void CollectionView::itemSizesChanged(const QList<int> &indexes)
{
    if (indexes.isEmpty())
        return;
    // Queued until the update ends.
    if (m_inUpdate) {
        m_sizesChanged.append(indexes);
        return;
    }
    relayoutKeepingInPlace(indexes);
    updateVisibleCells();
}

QList<CollectionViewCell *> CollectionView::visibleCells() const
{
    QList<CollectionViewCell *> cells;
    for (const QPointer<CollectionViewCell> &cell : m_visible) {
        if (cell)
            cells.append(cell);
    }
    return cells;
}

CollectionViewCell *CollectionView::cellForItem(int index) const
{
    // An index with no shown cell gives nullptr.
    return m_visible.value(index);
}

QRect CollectionView::rectForItem(int index) const
{
    if (!m_flow.contains(index))
        return {};
    return viewRect(index);
}

int CollectionView::aliveCellCount() const
{
    return m_pool.aliveCount();
}

void CollectionView::tapItem(int index)
{
    // Out-of-range indexes are ignored.
    if (m_dataSource && index >= 0 && index < m_count)
        m_dataSource->didSelectItem(this, index);
}

QSize CollectionView::sizeHint() const
{
    // With scrolling off, the hint is the whole content, so enclosing layouts give the view its
    // full height.
    if (!m_scrollEnabled)
        return m_contentSize;
    return QSize(200, 200);
}

QSize CollectionView::minimumSizeHint() const
{
    // Zero, so enclosing layouts may shrink the view freely.
    return QSize(0, 0);
}

} // namespace platform
