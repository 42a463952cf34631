#include "TabStrip.h"

#include "KineticScroll.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

constexpr int kTitlePadding = 16; // on each side of a title
constexpr int kIndicatorHeight = 3;
constexpr int kWheelNotchStep = 60; // how far one notch of the wheel moves the titles

} // namespace

// The row of titles: painted as one widget, as wide as its titles need or as the strip is
// (then the titles share the width). Titles run from the leading edge.
class TabStrip::TitleBar final : public QWidget
{
public:
    explicit TitleBar(TabStrip *strip)
        : QWidget(nullptr)
        , m_strip(strip)
    {
        setFixedHeight(TitleBarHeight);
    }

    [[nodiscard]] int naturalWidth(int index) const
    {
        const QFont font =
            m_strip->m_selectedFont.pointSizeF() > m_strip->m_normalFont.pointSizeF()
                ? m_strip->m_selectedFont
                : m_strip->m_normalFont;
        return QFontMetrics(font).horizontalAdvance(m_strip->m_titles.at(index)) +
               2 * kTitlePadding;
    }

    [[nodiscard]] QSize sizeHint() const override
    {
        int width = 0;
        for (int i = 0; i < m_strip->count(); ++i)
            width += naturalWidth(i);
        return {width, TitleBarHeight};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // The tab's rectangle in this widget.
    [[nodiscard]] QRect rectOf(int index) const
    {
        if (index < 0 || index >= m_strip->count())
            return {};
        return rects().at(index);
    }

    // Every tab's rectangle, in one pass over the titles (a strip may hold thousands).
    [[nodiscard]] QList<QRect> rects() const
    {
        const int count = m_strip->count();
        QList<int> natural(count);
        int total = 0;
        for (int i = 0; i < count; ++i)
            total += natural[i] = naturalWidth(i);
        const int extra = std::max(0, width() - total) / std::max(1, count);
        QList<QRect> out;
        out.reserve(count);
        int x = 0;
        for (int i = 0; i < count; ++i) {
            const QRect logical(x, 0, natural.at(i) + extra, height());
            x += logical.width();
            out.append(layoutDirection() == Qt::RightToLeft
                           ? QRect(width() - logical.right() - 1, 0, logical.width(), height())
                           : logical);
        }
        return out;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QList<QRect> all = rects();
        for (int i = 0; i < all.size(); ++i) {
            const QRect &r = all.at(i);
            painter.setFont(m_strip->titleFont(i));
            painter.setPen(m_strip->titleColor(i));
            painter.drawText(r.adjusted(0, 0, 0, -kIndicatorHeight), Qt::AlignCenter,
                             m_strip->m_titles.at(i));
        }
        const QRect selected = all.value(m_strip->m_current);
        if (!selected.isEmpty()) {
            painter.fillRect(QRect(selected.left(), height() - kIndicatorHeight, selected.width(),
                                   kIndicatorHeight),
                             m_strip->m_indicator);
        }
    }

    // Titles that do not fit are dragged sideways; a press that does not move is a tap.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        m_pressX = event->globalPosition().toPoint().x();
        m_pressValue = m_strip->m_titleScroll->horizontalScrollBar()->value();
        m_dragging = false;
    }

    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const int dx = event->globalPosition().toPoint().x() - m_pressX;
        if (!m_dragging && std::abs(dx) < QApplication::startDragDistance())
            return;
        m_dragging = true;
        // In right to left the scroll bar runs mirrored: pulling right shows the later titles.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        m_strip->m_titleScroll->horizontalScrollBar()->setValue(m_pressValue + (rtl ? dx : -dx));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || std::exchange(m_dragging, false))
            return;
        const QList<QRect> all = rects();
        for (int i = 0; i < all.size(); ++i) {
            if (all.at(i).contains(event->position().toPoint())) {
                m_strip->setCurrentIndex(i);
                return;
            }
        }
    }

    // The wheel moves the titles too: turned towards the customer it shows the later ones, as
    // it shows the later rows of a list; a tilt moves them the way it points.
    void wheelEvent(QWheelEvent *event) override
    {
        QScrollBar *bar = m_strip->m_titleScroll->horizontalScrollBar();
        const int eighths =
            KineticScroll::wheelScrollsPage(this, event)
                ? 0
                : KineticScroll::wheelTowardsRowEnd(event, layoutDirection() == Qt::RightToLeft);
        if (bar->maximum() <= bar->minimum() || eighths == 0) {
            event->ignore();
            return;
        }
        bar->setValue(bar->value() + eighths * kWheelNotchStep / 120);
        event->accept();
    }

private:
    TabStrip *m_strip;
    int m_pressX = 0;
    int m_pressValue = 0;
    bool m_dragging = false;
};

TabStrip::TabStrip(const QStringList &titles, TabStripDelegate *delegate, QWidget *parent)
    : ViewController(parent)
    , m_titles(titles)
    , m_delegate(delegate)
    , m_normalFont(font())
    , m_selectedFont(font())
{
    m_pages.resize(m_titles.size());

    m_titleBar = new TitleBar(this);
    m_titleScroll = new QScrollArea(this);
    m_titleScroll->setObjectName(QStringLiteral("tabTitles"));
    m_titleScroll->setFrameShape(QFrame::NoFrame);
    m_titleScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_titleScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_titleScroll->setWidgetResizable(true);
    m_titleScroll->setFixedHeight(TitleBarHeight);
    m_titleScroll->setWidget(m_titleBar);

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("tabPages"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_titleScroll);
    layout->addWidget(m_stack, 1);

    // Swipes are seen on their way to whatever widget of a page is under the finger.
    qApp->installEventFilter(this);

    if (!m_titles.isEmpty())
        setCurrentIndex(0);
}

TabStrip::~TabStrip()
{
    // The application may be on its way out already.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void TabStrip::setDelegate(TabStripDelegate *delegate)
{
    m_delegate = delegate;
}

void TabStrip::setCurrentIndex(int index)
{
    if (index < 0 || index >= count() || index == m_current)
        return;
    ViewController *previous = pageAt(m_current);
    if (!m_pages.at(index) && m_delegate) {
        ViewController *page = m_delegate->viewControllerForTab(this, index);
        if (page) {
            m_pages[index] = page;
            m_stack->addWidget(page);
        }
    }
    m_current = index;
    ViewController *next = pageAt(index);
    const auto swap = [this, next] {
        if (next)
            m_stack->setCurrentWidget(next);
        m_titleBar->update();
        m_titleScroll->ensureVisible(m_titleBar->rectOf(m_current).center().x(),
                                     TitleBarHeight / 2, m_titleBar->naturalWidth(m_current), 0);
    };
    if (isAppeared())
        transition(previous, next, swap);
    else
        swap();
    emit currentIndexChanged(index);
}

ViewController *TabStrip::pageAt(int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.at(index).data() : nullptr;
}

void TabStrip::setTitleColors(const QColor &normal, const QColor &selected)
{
    m_normalColor = normal;
    m_selectedColor = selected;
    m_titleBar->update();
}

void TabStrip::setTitleFonts(const QFont &normal, const QFont &selected)
{
    m_normalFont = normal;
    m_selectedFont = selected;
    m_titleBar->updateGeometry();
    m_titleBar->update();
}

void TabStrip::setIndicatorColor(const QColor &color)
{
    m_indicator = color;
    m_titleBar->update();
}

QColor TabStrip::titleColor(int index) const
{
    return index == m_current ? m_selectedColor : m_normalColor;
}

QFont TabStrip::titleFont(int index) const
{
    return index == m_current ? m_selectedFont : m_normalFont;
}

QRect TabStrip::titleRect(int index) const
{
    const QRect inBar = m_titleBar->rectOf(index);
    if (inBar.isEmpty())
        return {};
    return QRect(m_titleBar->mapTo(this, inBar.topLeft()), inBar.size());
}

QWidget *TabStrip::pageArea() const
{
    return m_stack;
}

QList<ViewController *> TabStrip::visibleChildViewControllers() const
{
    if (ViewController *page = pageAt(m_current))
        return {page};
    return {};
}

bool TabStrip::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease) {
        return false;
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || (widget != m_stack && !m_stack->isAncestorOf(widget)))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (type) {
    case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_swiping = false;
            m_pressGlobal = global;
        }
        return false;
    case QEvent::MouseMove: {
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint d = global - m_pressGlobal;
        // Mostly sideways: a swipe, not a scroll of the page.
        if (!m_swiping && std::abs(d.x()) > QApplication::startDragDistance() &&
            std::abs(d.x()) > 2 * std::abs(d.y())) {
            m_swiping = true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_pressed || mouse->button() != Qt::LeftButton)
            return false;
        m_pressed = false;
        const bool swiped = m_swiping;
        m_swiping = false;
        if (!swiped)
            return false;
        const int dx = global.x() - m_pressGlobal.x();
        if (std::abs(dx) >= SwipeDistance)
            swipeBy(dx);
        // A swipe is no tap on what lies under the finger.
        return true;
    }
    default:
        return false;
    }
}

void TabStrip::swipeBy(int dx)
{
    // The next tab lies beyond the trailing edge: on the left in right to left, where the
    // finger pulls the page to the right to bring it in.
    const bool towardsTrailing = layoutDirection() == Qt::RightToLeft ? dx > 0 : dx < 0;
    setCurrentIndex(m_current + (towardsTrailing ? 1 : -1));
}

} // namespace platform
