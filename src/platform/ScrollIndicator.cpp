/*
 * Draws a rounded translucent bar over its parent view, sized and placed from the scroll offset on
 * each contentMoved call, and hides it when the timer runs out after the last call.
 */
#include "ScrollIndicator.h"

#include "Timer.h"

#include <QPainter>

#include <algorithm>

namespace platform {

namespace {
constexpr int Margin = 2;
constexpr int ShortestBar = 24;
const QColor BarColor(0, 0, 0, 90);
} // namespace

ScrollIndicator::ScrollIndicator(QWidget *view)
    : QWidget(view)
    , m_hideTimer(new Timer(this))
{
    setObjectName(QStringLiteral("scrollIndicator"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    // Each contentMoved call starts this timer again, so the bar hides VisibleMs after the content
    // stops moving.
    m_hideTimer->onTimeout = [this] { hide(); };
}

ScrollIndicator::~ScrollIndicator() = default;

void ScrollIndicator::contentMoved(Qt::Orientation axis, int offset, int maxOffset)
{
    QWidget *view = parentWidget();
    // Nothing to scroll (maxOffset 0 or less) or no parent means no bar.
    if (!view || maxOffset <= 0) {
        hide();
        return;
    }
    const bool horizontal = axis == Qt::Horizontal;
    const int viewLength = horizontal ? view->width() : view->height();
    const int track = viewLength - 2 * Margin;
    if (track <= 0) {
        hide();
        return;
    }
    // The bar's share of the track is the visible share of the content: viewLength 400 and
    // maxOffset 600 give 0.4; track 396 gives length 158, and offset 300 gives fraction 0.5, so
    // start is 2 + 238 × 0.5 = 121.
    const double shown = double(viewLength) / (viewLength + maxOffset);
    // At least ShortestBar pixels long, unless the track itself is shorter.
    const int length = std::clamp(int(track * shown), std::min(ShortestBar, track), track);
    const double fraction = std::clamp(double(offset) / maxOffset, 0.0, 1.0);
    int start = Margin + int((track - length) * fraction);
    const bool rtl = view->isRightToLeft();
    // Mirrored so offset 0 sits at the right end: with the numbers above, offset 0 gives start 2,
    // mirrored to 400 − 2 − 158 = 240.
    if (horizontal && rtl)
        start = viewLength - start - length;
    if (horizontal) {
        setGeometry(start, view->height() - Margin - Thickness, length, Thickness);
    } else {
        const int x = rtl ? Margin : view->width() - Margin - Thickness;
        setGeometry(x, start, Thickness, length);
    }
    show();
    raise();
    m_hideTimer->start(VisibleMs, false);
}

void ScrollIndicator::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BarColor);
    const qreal radius = Thickness / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

} // namespace platform
