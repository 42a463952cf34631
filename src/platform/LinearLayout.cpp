/*
 * Lays a column of child widgets into a content widget inside a frameless scroll area, and keeps
 * that content as tall as the column plus a bottom inset. A running bottom edge, m_end, lets
 * addView place a new view with a single placeAtEnd call. relayout resets that edge and places
 * every visible view again. Viewport resizes and the views' own Resize, Show and Hide events reach
 * relayout through eventFilter. Scroll bar moves become the indicator's update and the
 * contentOffsetChanged signal.
 */
#include "LinearLayout.h"

#include "KineticScroll.h"
#include "ScrollIndicator.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

LinearLayout::LinearLayout(QWidget *parent)
    : QWidget(parent)
    , m_scrollArea(new QScrollArea(this))
    , m_content(new QWidget)
    , m_indicator(new ScrollIndicator(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // A phone page: the whole width is content, scrolling shows no bars.
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable, so the content keeps the size fitContent gives it: the viewport's width and
    // the column's height, which is what makes the page scroll vertically.
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The page takes the keys when it is clicked (the arrow keys then scroll it) but is no Tab
    // stop of its own: Tab goes from field to field, never to the invisible page between them.
    m_scrollArea->setFocusPolicy(Qt::ClickFocus);
    m_content->setObjectName(QStringLiteral("linearLayoutContent"));
    m_scrollArea->setWidget(m_content);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_content->setAutoFillBackground(false);
    // Watched for its resizes, since a new viewport width changes every view's centring.
    m_scrollArea->viewport()->installEventFilter(this);
    KineticScroll::enable(m_scrollArea->viewport());
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &LinearLayout::contentMoved);
    relayout();
}

LinearLayout::~LinearLayout() = default;

void LinearLayout::addView(QWidget *view, QMargins padding)
{
    if (!view)
        return;
    // A view that was never resized takes its size hint; expandedTo turns an invalid hint such as
    // (-1, -1) into 0 by 0.
    if (!view->testAttribute(Qt::WA_Resized))
        view->resize(view->sizeHint().expandedTo(QSize(0, 0)));
    view->setParent(m_content);
    m_entries.append({view, padding});
    view->show();
    // Watched from now on: its own showing needs no layout of the whole page. It goes below the
    // views before it; they stay where they are.
    view->installEventFilter(this);
    placeAtEnd(m_entries.last());
    fitContent();
}

void LinearLayout::placeAtEnd(const Entry &entry)
{
    QWidget *view = entry.view;
    const QMargins &pad = entry.padding;
    const int width = m_scrollArea->viewport()->width();
    m_end += pad.top();
    // Centred in the room the padding leaves; a view wider than that room stays centred on the
    // page.
    const int room = width - pad.left() - pad.right();
    // Example: with a viewport 360 wide, a padding of 16 left and right and a view 200 wide, room
    // is 328 and x = 16 + (328 - 200) / 2 = 80, plus the layout offset. A view 400 wide gives x =
    // 16 - 36 = -20 and overhangs both sides equally.
    view->move(m_offset.x() + pad.left() + (room - view->width()) / 2, m_end);
    m_end += view->height() + pad.bottom();
}

void LinearLayout::fitContent()
{
    // m_end starts at the layout offset's y, so a positive offset adds to the height; a negative
    // end counts as 0 before the inset is added.
    m_content->resize(m_scrollArea->viewport()->width(), std::max(m_end, 0) + m_bottomInset);
    KineticScroll::contentRangeChanged(m_scrollArea->viewport());
}

void LinearLayout::setBottomInset(int height)
{
    if (height == m_bottomInset)
        return;
    m_bottomInset = height;
    fitContent();
}

void LinearLayout::removeAllViews()
{
    // The list is emptied first, so the relayout below finds no entries. Each filter comes off
    // before hide(), so hiding a view does not start a relayout of its own.
    const QList<Entry> entries = std::exchange(m_entries, {});
    for (const Entry &entry : entries) {
        if (!entry.view)
            continue;
        entry.view->removeEventFilter(this);
        entry.view->hide();
        entry.view->deleteLater();
    }
    relayout();
}

QList<QWidget *> LinearLayout::views() const
{
    QList<QWidget *> out;
    for (const Entry &entry : m_entries) {
        if (entry.view)
            out.append(entry.view);
    }
    return out;
}

void LinearLayout::setLayoutOffset(QPoint offset)
{
    m_offset = offset;
    relayout();
}

int LinearLayout::usedHeight() const
{
    int y = 0;
    for (const Entry &entry : m_entries) {
        if (entry.view && !entry.view->isHidden())
            y += entry.padding.top() + entry.view->height() + entry.padding.bottom();
    }
    return y;
}

void LinearLayout::setBackgroundColor(const QColor &color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
    setAutoFillBackground(color.isValid());
}

QPoint LinearLayout::contentOffset() const
{
    return QPoint(0, m_scrollArea->verticalScrollBar()->value());
}

void LinearLayout::setContentOffset(QPoint offset)
{
    m_scrollArea->verticalScrollBar()->setValue(offset.y());
}

void LinearLayout::contentMoved(int value)
{
    // Only a real change goes on, and the signal carries the value from before it.
    const int old = std::exchange(m_scrollValue, value);
    if (old == value)
        return;
    m_indicator->contentMoved(Qt::Vertical, value, m_scrollArea->verticalScrollBar()->maximum());
    emit contentOffsetChanged(QPoint(0, old), QPoint(0, value));
}

void LinearLayout::relayout()
{
    // A call made while a pass runs returns at once instead of starting a nested pass.
    if (m_inRelayout)
        return;
    m_inRelayout = true;
    m_end = m_offset.y();
    // Views already deleted, whose QPointer is null, leave the list here, so the loop can use each
    // view without a null check. Hidden views keep their entry but take no room.
    m_entries.removeIf([](const Entry &entry) { return entry.view.isNull(); });
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.view->isHidden())
            placeAtEnd(entry);
    }
    fitContent();
    m_inRelayout = false;
}

bool LinearLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scrollArea->viewport()) {
        if (event->type() == QEvent::Resize)
            relayout();
        return false;
    }
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // Only a view still inside the content counts; one moved elsewhere no longer shapes the
        // column.
        if (auto *view = qobject_cast<QWidget *>(watched);
            view && view->parentWidget() == m_content) {
            relayout();
        }
        break;
    default:
        break;
    }
    return false;
}

void LinearLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

} // namespace platform
