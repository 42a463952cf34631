#include "CollectionView.h"

#include "KineticScroll.h"
#include "Log.h"
#include "ScrollIndicator.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Free cells kept besides the ones in view, so that a scroll step never has to make cells.
constexpr int SpareCells = 8;
// Pixels one notch of a mouse wheel scrolls.
constexpr int WheelStep = 60;
// Measuring passes in one update: cells that change their sizes move others into view.
constexpr int MaxSizingPasses = 8;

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

// ---- CollectionViewCell ----

CollectionViewCell::CollectionViewCell(QWidget *parent)
    : QWidget(parent)
{
}

// ---- CellPool ----

void CellPool::registerCell(const QString &id, std::function<CollectionViewCell *()> factory)
{
    m_factories.insert(id, std::move(factory));
}

CollectionViewCell *CellPool::dequeue(const QString &id, int index)
{
    for (qsizetype i = m_free.size() - 1; i >= 0; --i) {
        QPointer<CollectionViewCell> cell = m_free.at(i);
        if (!cell) {
            m_free.removeAt(i);
            continue;
        }
        if (cell->m_reuseIdentifier != id)
            continue;
        m_free.removeAt(i);
        cell->prepareForReuse();
        if (!cell)
            continue;
        cell->m_index = index;
        m_dequeued.append(cell);
        return cell;
    }

    const auto factory = m_factories.constFind(id);
    if (factory == m_factories.cend() || !*factory) {
        Log::write(QStringLiteral("could not dequeue a cell with identifier %1 - a cell must be "
                                  "registered for the identifier")
                       .arg(id));
        return nullptr;
    }
    CollectionViewCell *cell = (*factory)();
    if (!cell)
        return nullptr;
    cell->m_reuseIdentifier = id;
    cell->m_index = index;
    cell->hide();
    cell->setParent(m_owner);
    m_all.append(cell);
    m_dequeued.append(cell);
    return cell;
}

void CellPool::beginRequest()
{
    m_dequeued.clear();
}

void CellPool::endRequest(CollectionViewCell *returned)
{
    const QList<QPointer<CollectionViewCell>> dequeued = std::exchange(m_dequeued, {});
    for (const QPointer<CollectionViewCell> &cell : dequeued) {
        if (cell && cell != returned)
            recycle(cell);
    }
}

void CellPool::adopt(CollectionViewCell *cell, int index)
{
    if (!m_all.contains(cell))
        m_all.append(cell);
    m_free.removeAll(cell);
    cell->m_index = index;
    if (cell->parentWidget() != m_owner)
        cell->setParent(m_owner);
}

void CellPool::recycle(CollectionViewCell *cell)
{
    if (!cell)
        return;
    cell->hide();
    cell->m_index = -1;
    if (!m_all.contains(cell))
        m_all.append(cell);
    if (!m_free.contains(cell))
        m_free.append(cell);
}

void CellPool::trim(int maxFree)
{
    m_free.removeAll(nullptr);
    while (m_free.size() > std::max(0, maxFree)) {
        QPointer<CollectionViewCell> cell = m_free.takeFirst();
        m_all.removeAll(cell);
        if (cell)
            cell->deleteLater(); // it may be handling the event that got us here
    }
}

int CellPool::aliveCount() const
{
    return int(std::count_if(m_all.cbegin(), m_all.cend(),
                             [](const QPointer<CollectionViewCell> &c) { return !c.isNull(); }));
}

// ---- CollectionViewDataSource ----

QSize CollectionViewDataSource::sizeForItem(CollectionView *view, int /*index*/)
{
    return view ? view->itemSize() : QSize();
}

// ---- CollectionView ----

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
    for (const QMetaObject::Connection &c : std::as_const(m_scrollConnections))
        disconnect(c);
}

void CollectionView::setDataSource(CollectionViewDataSource *source)
{
    m_dataSource = source;
    recycleAll();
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

void logWrongCellKind(const QString &reuseIdentifier, const CollectionViewCell *cell,
                      const char *wanted)
{
    const QString found =
        cell ? QString::fromLatin1(cell->metaObject()->className()) : QStringLiteral("no cell");
    Log::write(QStringLiteral("Cell \"%1\": %2 where %3 was expected")
                   .arg(reuseIdentifier, found, QString::fromLatin1(wanted)));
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
    applyOffset(0, false);
    relayout();
}

void CollectionView::setItemSize(QSize s)
{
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
    if (m_inUpdate) {
        m_reloadRequested = true;
        return;
    }
    m_needsReload = false;
    QPointer<CollectionView> self(this);
    int count = 0;
    if (m_dataSource)
        count = m_dataSource->numberOfItems(this);
    if (!self)
        return;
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
    const std::vector<int> removed = sortedUnique(indexes, 0, m_count - 1);
    applyCountChange(m_count - int(removed.size()), [removed](int old) {
        const auto at = std::lower_bound(removed.cbegin(), removed.cend(), old);
        if (at != removed.cend() && *at == old)
            return -1;
        return old - int(at - removed.cbegin());
    });
}

void CollectionView::applyCountChange(int expected, const std::function<int(int)> &newIndexOf)
{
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
    const QMap<int, QPointer<CollectionViewCell>> visible = std::exchange(m_visible, {});
    for (auto it = visible.cbegin(); it != visible.cend(); ++it) {
        CollectionViewCell *cell = it.value();
        if (!cell)
            continue;
        const int index = newIndexOf(it.key());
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
    if (m_inUpdate) {
        m_sizesChanged.append(indexes);
        return;
    }
    relayoutKeepingInPlace(indexes);
    updateVisibleCells();
}

void CollectionView::relayoutKeepingInPlace(const QList<int> &changed)
{
    int anchor = -1;
    int anchorTop = 0;
    if (m_scrollEnabled && m_direction == ScrollDirection::Vertical) {
        for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
            if (it.value() && !changed.contains(it.key()) && m_flow.contains(it.key())) {
                anchor = it.key();
                anchorTop = m_flow.frame(anchor).top() - m_offset;
                break;
            }
        }
    }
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

void CollectionView::setContentOffset(QPoint offset)
{
    setScrollOffset(m_direction == ScrollDirection::Vertical ? offset.y() : offset.x());
}

int CollectionView::offsetFor(int index, ScrollPosition position) const
{
    const QRect frame = m_flow.frame(index);
    const bool vertical = m_direction == ScrollDirection::Vertical;
    const int start = vertical ? frame.top() : frame.left();
    const int length = vertical ? frame.height() : frame.width();
    const int view = vertical ? height() : width();
    switch (position) {
    case ScrollPosition::Start:
        return start - (vertical ? m_inset.top() : m_inset.left());
    case ScrollPosition::Middle:
        return start + length / 2 - view / 2;
    case ScrollPosition::End:
        return start + length - view + (vertical ? m_inset.bottom() : m_inset.right());
    case ScrollPosition::Nearest:
        if (start < m_offset)
            return start;
        if (start + length > m_offset + view)
            return start + length - view;
        return m_offset;
    }
    return m_offset;
}

void CollectionView::scrollToItem(int index, ScrollPosition position)
{
    if (!m_flow.contains(index))
        return;
    if (m_scrollEnabled) {
        // Items that size themselves are measured as they come into view, which can move the
        // item again: aim until it stays.
        for (int pass = 0; pass < MaxSizingPasses; ++pass) {
            const int before = m_offset;
            setScrollOffset(offsetFor(index, position));
            if (m_offset == before ||
                m_offset == std::clamp(offsetFor(index, position), 0, maxScrollOffset())) {
                break;
            }
        }
        return;
    }
    // A view that does not scroll itself asks the page it sits in.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QRect r(mapTo(area->widget(), viewRect(index).topLeft()), viewRect(index).size());
        const int view = area->viewport()->height();
        QScrollBar *bar = area->verticalScrollBar();
        switch (position) {
        case ScrollPosition::Start:
            bar->setValue(r.top());
            break;
        case ScrollPosition::Middle:
            bar->setValue(r.center().y() - view / 2);
            break;
        case ScrollPosition::End:
            bar->setValue(r.bottom() + 1 - view);
            break;
        case ScrollPosition::Nearest:
            area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2, r.height() / 2);
            break;
        }
        break;
    }
    scheduleUpdate();
}

void CollectionView::tapItem(int index)
{
    if (m_dataSource && index >= 0 && index < m_count)
        m_dataSource->didSelectItem(this, index);
}

QSize CollectionView::sizeHint() const
{
    if (!m_scrollEnabled)
        return m_contentSize;
    return QSize(200, 200);
}

QSize CollectionView::minimumSizeHint() const
{
    return QSize(0, 0);
}

// ---- layout ----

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

void CollectionView::computeLayout()
{
    m_flow.clear();
    const int n = m_count;
    std::vector<QSize> sizes;
    sizes.reserve(size_t(n));
    QPointer<CollectionView> self(this);
    for (int i = 0; i < n; ++i) {
        QSize s = m_dataSource ? m_dataSource->sizeForItem(this, i) : m_itemSize;
        if (!self)
            return;
        sizes.push_back(s);
    }
    const bool vertical = m_direction == ScrollDirection::Vertical;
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
    if (!m_scrollEnabled && m_direction == ScrollDirection::Vertical) {
        const int h = m_contentSize.height();
        if (minimumHeight() != h || maximumHeight() != h || height() != h)
            setFixedHeight(h); // may come back through resizeEvent with the same width
    }
    if (m_reportedSize != m_contentSize) {
        m_reportedSize = m_contentSize;
        emit contentSizeChanged(m_contentSize);
    }
}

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
    return m_flow.itemAt(mirrored(QRect(viewPos, QSize(1, 1))).topLeft() + offsetPoint());
}

void CollectionView::placeVisibleCells()
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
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
    const QMap<int, QPointer<CollectionViewCell>> visible = std::exchange(m_visible, {});
    for (const QPointer<CollectionViewCell> &cell : visible) {
        if (cell)
            m_pool.recycle(cell);
    }
}

void CollectionView::scheduleUpdate()
{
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
    for (int pass = 0; pass < MaxSizingPasses; ++pass) {
        const std::vector<int> wanted =
            m_dataSource ? m_flow.indexesIn(visibleLogicalRect()) : std::vector<int>();

        // Cells that left the view go back to the pool first, so the new ones reuse them.
        for (auto it = m_visible.begin(); it != m_visible.end();) {
            if (!it.value() || !std::binary_search(wanted.cbegin(), wanted.cend(), it.key())) {
                if (it.value())
                    m_pool.recycle(it.value());
                it = m_visible.erase(it);
            } else {
                ++it;
            }
        }
        placeVisibleCells();

        m_inUpdate = true;
        for (int index : wanted) {
            if (m_visible.contains(index))
                continue;
            if (!m_dataSource || m_reloadRequested || index >= m_count)
                break;
            m_pool.beginRequest();
            CollectionViewCell *cell = m_dataSource->cellForItem(this, index);
            if (!self)
                return;
            m_pool.endRequest(cell);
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
    m_pool.trim(std::max(SpareCells, int(m_visible.size())));
    if (m_indicator->isVisible())
        m_indicator->raise();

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
    for (const QPointer<QWidget> &w : std::as_const(m_watched)) {
        if (w)
            w->removeEventFilter(this);
    }
    m_watched.clear();
    for (const QMetaObject::Connection &c : std::as_const(m_scrollConnections))
        disconnect(c);
    m_scrollConnections.clear();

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

void CollectionView::setScrollOffset(int offset)
{
    QPointer<CollectionView> self(this);
    const int before = m_offset;
    applyOffset(offset, true);
    if (!self || m_offset == before)
        return;
    updateVisibleCells();
    update();
}

void CollectionView::applyOffset(int offset, bool showIndicator)
{
    offset = std::clamp(offset, 0, maxScrollOffset());
    if (offset == m_offset)
        return;
    const QPoint old = offsetPoint();
    m_offset = offset;
    placeVisibleCells();
    if (showIndicator) {
        m_indicator->contentMoved(m_direction == ScrollDirection::Vertical ? Qt::Vertical
                                                                           : Qt::Horizontal,
                                  m_offset, maxScrollOffset());
    }
    emit contentOffsetChanged(old, offsetPoint());
}

QPointF CollectionView::scrollerPosition() const
{
    if (m_direction == ScrollDirection::Vertical)
        return QPointF(0, m_offset);
    // QScroller counts from the left end of the content; right to left, the row starts at
    // the right end.
    return QPointF(isRightToLeft() ? maxScrollOffset() - m_offset : m_offset, 0);
}

// ---- events ----

void CollectionView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool across = m_direction == ScrollDirection::Vertical
                            ? event->size().width() != event->oldSize().width()
                            : event->size().height() != event->oldSize().height();
    if (across || isRightToLeft())
        relayout();
    else
        placeVisibleCells();
    applyOffset(m_offset, false);
    KineticScroll::contentRangeChanged(this);
    scheduleUpdate();
}

void CollectionView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    scheduleUpdate();
}

bool CollectionView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        scheduleUpdate();
        break;
    case QEvent::LayoutDirectionChange:
        placeVisibleCells();
        scheduleUpdate();
        break;
    case QEvent::Move:
        scheduleUpdate();
        break;
    case QEvent::ScrollPrepare: {
        // A drag starts: the range and position QScroller moves within.
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        const int range = maxScrollOffset();
        const bool vertical = m_direction == ScrollDirection::Vertical;
        prepare->setViewportSize(QSizeF(size()));
        prepare->setContentPosRange(vertical ? QRectF(0, 0, 0, range) : QRectF(0, 0, range, 0));
        prepare->setContentPos(scrollerPosition());
        prepare->accept();
        return true;
    }
    case QEvent::Scroll: {
        const QPointF pos = static_cast<QScrollEvent *>(event)->contentPos();
        if (m_direction == ScrollDirection::Vertical)
            setScrollOffset(int(std::lround(pos.y())));
        else if (isRightToLeft())
            setScrollOffset(maxScrollOffset() - int(std::lround(pos.x())));
        else
            setScrollOffset(int(std::lround(pos.x())));
        event->accept();
        return true;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool CollectionView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header || watched == m_footer) {
        if (event->type() == QEvent::LayoutRequest)
            relayout();
        return false;
    }
    switch (event->type()) {
    case QEvent::ParentChange:
        watchAncestors();
        scheduleUpdate();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        scheduleUpdate();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CollectionView::wheelEvent(QWheelEvent *event)
{
    if (!m_scrollEnabled) {
        event->ignore(); // the page around the view scrolls
        return;
    }
    const QPoint pixels = event->pixelDelta();
    const QPoint steps = event->angleDelta() * WheelStep / 120;
    const QPoint delta = pixels.isNull() ? steps : pixels;
    int forward = 0; // towards the end of the content
    if (m_direction == ScrollDirection::Vertical) {
        forward = -delta.y();
    } else if (delta.x() != 0) {
        // Tilting the wheel left shows what lies to the left.
        forward = isRightToLeft() ? delta.x() : -delta.x();
    } else if (event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier)) {
        // Shift turns the wheel sideways over a row; turning it down goes forward.
        forward = -delta.y();
    }
    const int before = m_offset;
    if (forward != 0)
        setScrollOffset(m_offset + forward);
    if (m_offset == before)
        event->ignore();
    else
        event->accept();
}

void CollectionView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

void CollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    const QPoint pos = event->position().toPoint();
    // A drag (taken by a scrolling view or not) is not a tap.
    if ((pos - m_pressPos).manhattanLength() >= QApplication::startDragDistance())
        return;
    const int index = itemAt(pos);
    if (index >= 0)
        tapItem(index);
}

void CollectionView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    if (m_background.isValid() && m_background.alpha() > 0)
        painter.fillRect(rect(), m_background);
    if (m_separatorColor.isValid() && m_lineSpacing > 0 &&
        m_direction == ScrollDirection::Vertical) {
        const QRect shown = QRect(QPoint(0, m_offset), size());
        for (const FlowLayout::Line &line : m_flow.lines()) {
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
