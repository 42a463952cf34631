/*
 * Lays the items out into frames, maps those frames into widget coordinates through the scroll
 * offset and right-to-left mirroring, and keeps cell widgets only for items inside the part of the
 * window actually shown. A content or size change runs computeLayout, then
 * updateGeometryForContent, then applyOffset, then placeVisibleCells. Cells themselves are fetched
 * by updateVisibleCells, usually through one queued call from scheduleUpdate. Cells leaving view
 * go to the pool before new ones are asked for. Ancestors are watched so that moves and page
 * scrolling also refresh the cells.
 */
#include "CollectionView.h"

#include "KineticScroll.h"
#include "ScrollIndicator.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <vector>

// The flow of frames, the header and footer in it, and which cells are in view.

namespace platform {

namespace {

// Free cells kept besides the ones in view, so that a scroll step never has to make cells.
constexpr int SpareCells = 8;

} // namespace

// Anchors on the lowest-index shown cell whose size did not change, and restores its screen
// position after the layout. Example: frame top 500 at offset 400 gives anchorTop 100; if the new
// top is 560, the offset becomes 460. Only vertically scrolling views anchor; the others just
// clamp the old offset.
void CollectionView::relayoutKeepingInPlace(const QList<int> &changed)
{
    int anchor = -1;
    int anchorTop = 0;
    if (m_scrollEnabled && m_direction == ScrollDirection::Vertical) {
        for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
            // Changed cells are skipped because their own frames move with the new sizes, so they
            // cannot hold the view still.
            if (it.value() && !changed.contains(it.key()) && m_flow.contains(it.key())) {
                anchor = it.key();
                anchorTop = m_flow.frame(anchor).top() - m_offset;
                break;
            }
        }
    }
    // The order matters: applyOffset clamps against maxScrollOffset, which needs the new content
    // size and any fixed height set just before.
    computeLayout();
    updateGeometryForContent();
    if (anchor >= 0 && m_flow.contains(anchor))
        applyOffset(m_flow.frame(anchor).top() - anchorTop, false);
    else
        applyOffset(m_offset, false);
    KineticScroll::contentRangeChanged(this);
    placeVisibleCells();
    scheduleUpdate();
    update();
}

// Like relayoutKeepingInPlace without an anchor: the old offset is only clamped into the new
// range.
void CollectionView::relayout()
{
    computeLayout();
    updateGeometryForContent();
    applyOffset(m_offset, false);
    KineticScroll::contentRangeChanged(this);
    placeVisibleCells();
    scheduleUpdate();
    update();
}

// Sizes are collected first and then laid out in one pass; a data source that destroys the view
// mid-loop leaves with m_flow already cleared.
void CollectionView::computeLayout()
{
    m_flow.clear();
    const int n = m_count;
    std::vector<QSize> sizes;
    sizes.reserve(size_t(n));
    QPointer<CollectionView> self(this);
    for (int i = 0; i < n; ++i) {
        // Without a data source, every item gets m_itemSize.
        QSize s = m_dataSource ? m_dataSource->sizeForItem(this, i) : m_itemSize;
        if (!self)
            return;
        sizes.push_back(s);
    }
    const bool vertical = m_direction == ScrollDirection::Vertical;
    // A horizontal row has no header or footer room.
    m_headerHeight = vertical ? supplementaryHeight(m_header) : 0;
    m_footerHeight = vertical ? supplementaryHeight(m_footer) : 0;
    FlowLayout::Metrics metrics;
    metrics.vertical = vertical;
    metrics.viewSize = size();
    metrics.inset = m_inset;
    metrics.lineSpacing = m_lineSpacing;
    metrics.interitemSpacing = m_interitemSpacing;
    metrics.headerHeight = m_headerHeight;
    metrics.footerHeight = m_footerHeight;
    m_flow.compute(sizes, metrics);
    m_contentSize = m_flow.contentSize();
}

void CollectionView::updateGeometryForContent()
{
    // A view that does not scroll itself takes its whole content height, so the page around it
    // does the scrolling.
    if (!m_scrollEnabled && m_direction == ScrollDirection::Vertical) {
        const int h = m_contentSize.height();
        if (minimumHeight() != h || maximumHeight() != h || height() != h)
            setFixedHeight(h); // may come back through resizeEvent with the same width
    }
    // The signal fires only on a real change of content size.
    if (m_reportedSize != m_contentSize) {
        m_reportedSize = m_contentSize;
        emit contentSizeChanged(m_contentSize);
    }
}

// Reflects across the view's width. Example: width 300 and a rect at x 20, width 100 gives x 180.
QRect CollectionView::mirrored(const QRect &r) const
{
    if (!isRightToLeft())
        return r;
    return QRect(width() - r.x() - r.width(), r.y(), r.width(), r.height());
}

QPoint CollectionView::offsetPoint() const
{
    return m_direction == ScrollDirection::Vertical ? QPoint(0, m_offset) : QPoint(m_offset, 0);
}

QRect CollectionView::viewRect(int index) const
{
    return mirrored(m_flow.frame(index).translated(-offsetPoint()));
}

// Example: content height 1000 in a 400-high view allows offsets 0 to 600; shorter content gives
// 0.
int CollectionView::maxScrollOffset() const
{
    if (!m_scrollEnabled)
        return 0;
    if (m_direction == ScrollDirection::Vertical)
        return std::max(0, m_contentSize.height() - height());
    return std::max(0, m_contentSize.width() - width());
}

QRect CollectionView::visibleLogicalRect() const
{
    // An empty rect means no item is wanted, so updateVisibleCells asks for no cells.
    if (!isVisible() || width() <= 0 || height() <= 0)
        return {};
    // Every widget clips its children to its own rectangle: the viewport of each enclosing
    // scroll area, each page and the window itself.
    QRect r = rect();
    QPoint origin(0, 0);
    const QWidget *w = this;
    while (!w->isWindow()) {
        const QWidget *parent = w->parentWidget();
        if (!parent)
            break;
        // origin sums this widget's position in each ancestor, so r can be brought back into this
        // widget's coordinates after clipping.
        origin += w->pos();
        r = r.translated(w->pos()) & parent->rect();
        if (r.isEmpty())
            return {};
        w = parent;
    }
    r.translate(-origin);
    return mirrored(r).translated(offsetPoint());
}

int CollectionView::itemAt(QPoint viewPos) const
{
    // A 1×1 rect mirrors a point onto its own pixel. Example: width 300 maps x 20 to 279, not 280.
    return m_flow.itemAt(mirrored(QRect(viewPos, QSize(1, 1))).topLeft() + offsetPoint());
}

void CollectionView::placeVisibleCells()
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        // Cells whose index is no longer in the flow are left as they are until updateVisibleCells
        // recycles them.
        if (it.value() && m_flow.contains(it.key()))
            it.value()->setGeometry(viewRect(it.key()));
    }
    placeSupplementaryViews();
}

void CollectionView::placeSupplementaryViews()
{
    const bool vertical = m_direction == ScrollDirection::Vertical;
    if (m_header) {
        m_header->setVisible(vertical);
        // The header sits at the content's top and the footer at its bottom, both moving with the
        // offset; horizontal rows hide them.
        m_header->setGeometry(0, -m_offset, width(), m_headerHeight);
    }
    if (m_footer) {
        m_footer->setVisible(vertical);
        m_footer->setGeometry(0, m_contentSize.height() - m_footerHeight - m_offset, width(),
                              m_footerHeight);
    }
}

void CollectionView::recycleAll()
{
    // m_visible is emptied before any cell goes back to the pool.
    const QMap<int, QPointer<CollectionViewCell>> visible = std::exchange(m_visible, {});
    for (const QPointer<CollectionViewCell> &cell : visible) {
        if (cell)
            m_pool.recycle(cell);
    }
}

void CollectionView::scheduleUpdate()
{
    // Requests coalesce: while a queued call is pending, further requests add nothing.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_updatePending = false;
            if (m_needsReload)
                reloadData();
            else
                updateVisibleCells();
        },
        Qt::QueuedConnection);
}

void CollectionView::updateVisibleCells()
{
    // A request arriving while cells are being made is remembered and served by a fresh
    // scheduleUpdate at the end.
    if (m_inUpdate) {
        m_updateAgain = true;
        return;
    }
    if (!isVisible())
        return; // what the customer cannot see is not asked for; cells in place stay
    if (m_needsReload) {
        reloadData();
        return;
    }

    QPointer<CollectionView> self(this);
    // Each pass fetches the missing cells; if cells reported new sizes, the view lays out again
    // and fills what came into view. MaxSizingPasses bounds the repetition.
    for (int pass = 0; pass < MaxSizingPasses; ++pass) {
        const std::vector<int> wanted =
            m_dataSource ? m_flow.indexesIn(visibleLogicalRect()) : std::vector<int>();

        // Cells that left the view go back to the pool first, so the new ones reuse them. The
        // ones that stay are in place already: whatever moves them (the offset, the layout, a
        // resize) places them as it does so, and a page scrolling around the view moves none.
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            // binary_search relies on indexesIn returning ascending indexes. Cells deleted
            // elsewhere (null pointers) are dropped too.
            if (!it.value() || !std::binary_search(wanted.cbegin(), wanted.cend(), it.key())) {
                if (it.value())
                    m_pool.recycle(it.value());
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }

        m_inUpdate = true;
        for (int index : wanted) {
            if (m_visible.contains(index))
                continue;
            // Any one of these ends the fetching for the remaining indexes: no data source, a
            // reload pending, or an index past the current count.
            if (!m_dataSource || m_reloadRequested || index >= m_count)
                break;
            m_pool.beginRequest();
            CollectionViewCell *cell = m_dataSource->cellForItem(this, index);
            // The data source's call may destroy the view, so nothing is touched after that.
            if (!self)
                return;
            m_pool.endRequest(cell);
            // A null cell leaves the index empty; it is asked for again on the next update.
            if (!cell)
                continue;
            m_pool.adopt(cell, index);
            cell->setGeometry(viewRect(index));
            cell->show();
            m_visible.insert(index, cell);
        }
        m_inUpdate = false;
        if (m_reloadRequested || m_sizesChanged.isEmpty())
            break;
        // Cells that measured themselves: lay out again and fill what came into view.
        relayoutKeepingInPlace(std::exchange(m_sizesChanged, {}));
    }
    m_sizesChanged.clear();
    // The pool keeps max(8, shown) free cells; for example, 12 shown cells keep 12 spare.
    m_pool.trim(std::max(SpareCells, int(m_visible.size())));
    // The indicator stays above cells shown in this update.
    if (m_indicator->isVisible())
        m_indicator->raise();

    // A requested reload supersedes any pending update.
    if (m_reloadRequested) {
        m_reloadRequested = false;
        m_updateAgain = false;
        reloadData();
    } else if (m_updateAgain) {
        m_updateAgain = false;
        scheduleUpdate();
    }
}

void CollectionView::watchAncestors()
{
    // Filters and connections from the previous parent chain are removed first, so re-parenting
    // never doubles them.
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    for (const QMetaObject::Connection &c : std::as_const(m_scrollConnections))
        disconnect(c);
    m_scrollConnections.clear();

    // Every ancestor is filtered up to the top, and the scroll bars of each scroll area among them
    // are connected.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        w->installEventFilter(this);
        m_watched.append(w);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
            // Scrolling is settled geometry: the cells that come into view are asked for now.
            for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
                if (bar) {
                    m_scrollConnections.append(connect(bar, &QScrollBar::valueChanged, this,
                                                       [this] { updateVisibleCells(); }));
                }
            }
        }
    }
}

void CollectionView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    if (m_background.isValid() && m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    // Separators are painted only between lines of a vertical layout with positive spacing.
    if (m_separatorColor.isValid() && m_lineSpacing > 0 &&
        m_direction == ScrollDirection::Vertical) {
        const QRect shown = QRect(QPoint(0, m_offset), size());
        for (const FlowLayout::Line &line : m_flow.lines()) {
            // Example: offset 100 and height 400 show 100 to 499. A line ending at 90 with spacing
            // 10 is skipped; one ending at 500 stops the loop, which assumes lines come in
            // ascending order.
            if (line.end + m_lineSpacing <= shown.top())
                continue;
            if (line.end >= shown.bottom() + 1)
                break;
            painter.fillRect(QRect(0, line.end - m_offset, width(), m_lineSpacing),
                             m_separatorColor);
        }
    }
}

} // namespace platform
