/*
 * Measures notice text and finds where a notice sits in a window by searching the window's
 * children for visible navigation bars and tab bars and mapping each into window coordinates.
 * noticeBand trims the window rect past bars above and below its middle. noticePlace and
 * noticeGround both go through topBar, so a notice's place and its colour come from the same bar.
 */
#include "NoticeLayout.h"

#include "NavigationBar.h"
#include "TabBarController.h"

#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QWidget>

#include <algorithm>

namespace platform {

QSize noticeTextSize(const QFont &font, const QString &text, int maxWidth)
{
    const QFontMetrics metrics(font);
    // The rect is 65536 pixels tall, so only the width limits the text, and a maxWidth below 1 is
    // raised to 1.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, maxWidth), 1 << 16),
                                              Qt::TextWordWrap | Qt::AlignCenter, text);
    // A pixel of slack keeps a line that just fits from wrapping when it is laid out again.
    return {std::min(bounds.width() + 1, std::max(1, maxWidth)), bounds.height()};
}

QRect noticeBand(const QWidget *window)
{
    QRect band = window->rect();
    const int middle = band.center().y();
    for (const NavigationBar *bar : window->findChildren<NavigationBar *>()) {
        if (!bar->isVisible())
            continue;
        const QRect r(bar->mapTo(window, QPoint(0, 0)), bar->size());
        // A bar counts as being at the top only when its top edge lies above the window's middle.
        // With several such bars, the band starts below the lowest bottom among them: a bar at 0
        // that is 56 high makes the band start at 56.
        if (r.top() < middle)
            band.setTop(std::max(band.top(), r.bottom() + 1));
    }
    for (const TabBar *bar : window->findChildren<TabBar *>()) {
        if (!bar->isVisible())
            continue;
        const QRect r(bar->mapTo(window, QPoint(0, 0)), bar->size());
        // Tab bars work the other way: the band ends just above the highest tab bar that starts
        // below the middle.
        if (r.top() > middle)
            band.setBottom(std::min(band.bottom(), r.top() - 1));
    }
    return band;
}

namespace {

// The navigation bar shown at the window's top, if any.
const NavigationBar *topBar(const QWidget *window)
{
    const NavigationBar *top = nullptr;
    // Starting at half the height means a bar below the middle is never chosen.
    int topY = window->height() / 2;
    for (const NavigationBar *bar : window->findChildren<NavigationBar *>()) {
        if (!bar->isVisible())
            continue;
        const int y = bar->mapTo(window, QPoint(0, 0)).y();
        if (y <= topY) { // of bars at one height, the one made last lies on top
            top = bar;
            topY = y;
        }
    }
    return top;
}

} // namespace

QRect noticePlace(const QWidget *window, QSize size, int margin)
{
    const NavigationBar *bar = topBar(window);
    // Without a visible top bar, the notice is placed in a rect NavigationBar::Height high at the
    // window's top.
    const QRect ground = bar ? QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())
                             : QRect(0, 0, window->width(), NavigationBar::Height);
    // With a bar 56 high at y 0, a notice 40 high gets top 8. A notice 80 high starts at the bar's
    // top plus the margin and hangs below the bar.
    const int top = size.height() <= ground.height()
                        ? ground.top() + (ground.height() - size.height()) / 2
                        : ground.top() + margin;
    return {(window->width() - size.width()) / 2, top, size.width(), size.height()};
}

QColor noticeGround(const QWidget *window)
{
    const NavigationBar *bar = topBar(window);
    return bar ? bar->backgroundColor() : QColor();
}

} // namespace platform
