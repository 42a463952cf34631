#include "CollectionView.h"

#include "Log.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Free cells kept besides the ones in view, so that a scroll step never has to make cells.
constexpr int SpareCells = 8;
// Pixels one notch of a mouse wheel scrolls.
constexpr int WheelStep = 60;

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
{
    watchAncestors();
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

CollectionViewCell *CollectionView::dequeueReusableCell(const QString &reuseIdentifier, int index)
{
    return m_pool.dequeue(reuseIdentifier, index);
}

void CollectionView::setScrollDirection(ScrollDirection d)
{
    if (m_direction == d)
        return;
    m_direction = d;
    m_offset = 0;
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
        m_offset = 0;
    }
    relayout();
}

void CollectionView::setBackgroundColor(const QColor &c)
{
    m_background = c;
    update();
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

int CollectionView::aliveCellCount() const
{
    return m_pool.aliveCount();
}

void CollectionView::scrollToItem(int index)
{
    if (index < 0 || index >= int(m_frames.size()))
        return;
    const QRect frame = m_frames[size_t(index)];
    if (m_scrollEnabled) {
        if (m_direction == ScrollDirection::Vertical)
            setScrollOffset(frame.top() - m_inset.top());
        else
            setScrollOffset(frame.left() - m_inset.left());
        return;
    }
    // A view that does not scroll itself asks the page it sits in.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QRect r = viewRect(index);
        const QPoint centre = mapTo(area->widget(), r.center());
        area->ensureVisible(centre.x(), centre.y(), r.width() / 2, r.height() / 2);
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
    m_offset = std::clamp(m_offset, 0, maxScrollOffset());
    placeVisibleCells();
    scheduleUpdate();
    update();
}

void CollectionView::computeLayout()
{
    m_frames.clear();
    m_lines.clear();
    const int n = m_count;
    std::vector<QSize> sizes;
    sizes.reserve(size_t(n));
    QPointer<CollectionView> self(this);
    for (int i = 0; i < n; ++i) {
        QSize s = m_dataSource ? m_dataSource->sizeForItem(this, i) : m_itemSize;
        if (!self)
            return;
        sizes.push_back(s.expandedTo(QSize(0, 0)));
    }
    m_frames.resize(size_t(n));

    if (m_direction == ScrollDirection::Horizontal) {
        // One row: the spacing between neighbours is the line spacing, as in a flow that
        // scrolls sideways; items are centred across the row.
        const int across = height() - m_inset.top() - m_inset.bottom();
        int x = m_inset.left();
        int tallest = 0;
        for (int i = 0; i < n; ++i) {
            const QSize s = sizes[size_t(i)];
            const int y = m_inset.top() + std::max(0, (across - s.height()) / 2);
            m_frames[size_t(i)] = QRect(QPoint(x, y), s);
            m_lines.push_back({i, i, x, x + s.width()});
            x += s.width() + (i + 1 < n ? m_lineSpacing : 0);
            tallest = std::max(tallest, s.height());
        }
        m_contentSize = QSize(x + m_inset.right(), tallest + m_inset.top() + m_inset.bottom());
        return;
    }

    // Rows filled from the leading edge; full rows spread their items over the whole width,
    // and the last row keeps the spacing of the row above so that columns line up.
    const int avail = std::max(0, width() - m_inset.left() - m_inset.right());
    int y = m_inset.top();
    double previousSpacing = -1;
    int i = 0;
    while (i < n) {
        const int first = i;
        int used = sizes[size_t(i)].width();
        int tallest = sizes[size_t(i)].height();
        ++i;
        while (i < n && used + m_interitemSpacing + sizes[size_t(i)].width() <= avail) {
            used += m_interitemSpacing + sizes[size_t(i)].width();
            tallest = std::max(tallest, sizes[size_t(i)].height());
            ++i;
        }
        const int count = i - first;
        int widths = 0;
        for (int k = first; k < i; ++k)
            widths += sizes[size_t(k)].width();
        double spacing = m_interitemSpacing;
        if (count > 1) {
            const double spread = double(avail - widths) / (count - 1);
            if (i < n)
                spacing = spread;
            else if (previousSpacing >= 0 && previousSpacing <= spread)
                spacing = previousSpacing;
            previousSpacing = spacing;
        }
        double x = m_inset.left();
        for (int k = first; k < i; ++k) {
            const QSize s = sizes[size_t(k)];
            const int top = y + (tallest - s.height()) / 2;
            m_frames[size_t(k)] = QRect(QPoint(int(std::lround(x)), top), s);
            x += s.width() + spacing;
        }
        m_lines.push_back({first, i - 1, y, y + tallest});
        y += tallest + (i < n ? m_lineSpacing : 0);
    }
    m_contentSize = QSize(width(), y + m_inset.bottom());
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
    return mirrored(m_frames[size_t(index)].translated(-offsetPoint()));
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

std::vector<int> CollectionView::indexesIn(const QRect &logical) const
{
    std::vector<int> out;
    if (logical.isEmpty() || m_lines.empty())
        return out;
    const bool vertical = m_direction == ScrollDirection::Vertical;
    const int from = vertical ? logical.top() : logical.left();
    const int to = vertical ? logical.bottom() + 1 : logical.right() + 1;
    // Lines are in order along the scroll axis.
    auto it = std::partition_point(m_lines.cbegin(), m_lines.cend(),
                                   [from](const Line &line) { return line.end <= from; });
    for (; it != m_lines.cend() && it->start < to; ++it) {
        for (int i = it->first; i <= it->last; ++i) {
            const QRect &frame = m_frames[size_t(i)];
            if (!frame.isEmpty() && frame.intersects(logical))
                out.push_back(i);
        }
    }
    return out;
}

int CollectionView::itemAt(QPoint viewPos) const
{
    const QPoint logical = mirrored(QRect(viewPos, QSize(1, 1))).topLeft() + offsetPoint();
    for (int i : indexesIn(QRect(logical, QSize(1, 1)))) {
        if (m_frames[size_t(i)].contains(logical))
            return i;
    }
    return -1;
}

void CollectionView::placeVisibleCells()
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value() && it.key() < int(m_frames.size()))
            it.value()->setGeometry(viewRect(it.key()));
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

    const std::vector<int> wanted =
        m_dataSource ? indexesIn(visibleLogicalRect()) : std::vector<int>();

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

    QPointer<CollectionView> self(this);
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
    m_pool.trim(std::max(SpareCells, int(m_visible.size())));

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
    offset = std::clamp(offset, 0, maxScrollOffset());
    if (offset == m_offset)
        return;
    const QPoint oldOffset = offsetPoint();
    m_offset = offset;
    placeVisibleCells();
    updateVisibleCells();
    update();
    if (m_direction == ScrollDirection::Vertical)
        emit contentOffsetChanged(oldOffset, offsetPoint());
}

QScrollBar *CollectionView::enclosingVerticalScrollBar() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w))
            return area->verticalScrollBar();
    }
    return nullptr;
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
    m_offset = std::clamp(m_offset, 0, maxScrollOffset());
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
    default:
        break;
    }
    return QWidget::event(event);
}

bool CollectionView::eventFilter(QObject *watched, QEvent *event)
{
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
    const bool vertical = m_direction == ScrollDirection::Vertical;
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    int delta = vertical ? (pixels.isNull() ? angle.y() * WheelStep / 120 : pixels.y())
                         : (pixels.isNull() ? angle.x() * WheelStep / 120 : pixels.x());
    if (!vertical && isRightToLeft())
        delta = -delta;
    const int before = m_offset;
    if (delta != 0)
        setScrollOffset(m_offset - delta);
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
    m_dragging = false;
    m_pressPos = event->position().toPoint();
    m_pressGlobal = event->globalPosition();
    m_pressOffset = m_offset;
    event->accept();
}

void CollectionView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF delta = event->globalPosition() - m_pressGlobal;
    if (!m_dragging) {
        if (delta.manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        const bool vertical = m_direction == ScrollDirection::Vertical;
        const bool alongOwnAxis = vertical ? std::abs(delta.y()) >= std::abs(delta.x())
                                           : std::abs(delta.x()) >= std::abs(delta.y());
        m_dragOwn = m_scrollEnabled && alongOwnAxis;
        m_dragBar = m_dragOwn ? nullptr : enclosingVerticalScrollBar();
        m_pressOuterValue = m_dragBar ? m_dragBar->value() : 0;
    }
    if (m_dragOwn) {
        if (m_direction == ScrollDirection::Vertical)
            setScrollOffset(m_pressOffset - int(delta.y()));
        else
            setScrollOffset(m_pressOffset + (isRightToLeft() ? int(delta.x()) : -int(delta.x())));
    } else if (m_dragBar) {
        m_dragBar->setValue(m_pressOuterValue - int(delta.y()));
    }
}

void CollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        return;
    }
    const int index = itemAt(event->position().toPoint());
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
        for (const Line &line : m_lines) {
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
