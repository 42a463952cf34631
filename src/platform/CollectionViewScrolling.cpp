#include "CollectionView.h"

#include "KineticScroll.h"
#include "ScrollIndicator.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QScrollEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

// The view's own scroll position, scrolling to an item, and the customer's drags, wheel and
// taps.

namespace platform {

namespace {

// Pixels one notch of a mouse wheel scrolls.
constexpr int WheelStep = 60;

} // namespace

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
    } else if (!KineticScroll::wheelScrollsPage(this, event)) {
        // Shift turns the wheel sideways over a row, as does a row on no scrolling page;
        // turning it down goes forward. On a page the plain wheel scrolls the page.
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
    m_press.press(event);
}

void CollectionView::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag (taken by a scrolling view or not) is not a tap.
    const std::optional<QPoint> moved = m_press.release(event);
    if (!moved || !PressTracker::isTap(*moved))
        return;
    const int index = itemAt(event->position().toPoint());
    if (index >= 0)
        tapItem(index);
}

} // namespace platform
