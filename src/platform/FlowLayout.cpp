/*
 * Places items of given sizes either in one horizontal row or, when vertical, in rows that wrap to
 * the view width and stack downward. compute stores a frame for each item, a Line for each row (or
 * for each item in a row) with its span along the scroll axis, and the content size. indexesIn and
 * itemAt read these and need compute to have run. They rely on m_lines being in increasing order
 * along the scroll axis.
 */
#include "FlowLayout.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FlowLayout::clear()
{
    m_frames.clear();
    m_lines.clear();
    m_contentSize = QSize(0, 0);
}

// Clears all earlier results, so frames always match the latest sizes.
void FlowLayout::compute(const std::vector<QSize> &sizes, const Metrics &metrics)
{
    clear();
    m_vertical = metrics.vertical;
    const int n = int(sizes.size());
    const QMargins &inset = metrics.inset;
    m_frames.resize(size_t(n));

    if (!m_vertical) {
        const int across = metrics.viewSize.height() - inset.top() - inset.bottom();
        int x = inset.left();
        int tallest = 0;
        for (int i = 0; i < n; ++i) {
            // Negative sizes count as 0.
            const QSize s = sizes[size_t(i)].expandedTo(QSize(0, 0));
            // Items are centred across the view; items taller than the space start at the top
            // inset.
            const int y = inset.top() + std::max(0, (across - s.height()) / 2);
            m_frames[size_t(i)] = QRect(QPoint(x, y), s);
            m_lines.push_back({i, i, x, x + s.width()});
            x += s.width() + (i + 1 < n ? metrics.lineSpacing : 0);
            tallest = std::max(tallest, s.height());
        }
        m_contentSize = QSize(x + inset.right(), tallest + inset.top() + inset.bottom());
        return;
    }

    const auto size = [&sizes](int i) { return sizes[size_t(i)].expandedTo(QSize(0, 0)); };
    const int avail = std::max(0, metrics.viewSize.width() - inset.left() - inset.right());
    int y = metrics.headerHeight + inset.top();
    double previousSpacing = -1;
    int i = 0;
    while (i < n) {
        const int first = i;
        int used = size(i).width();
        int tallest = size(i).height();
        ++i;
        // A row always takes its first item, even one wider than avail, then adds items while they
        // fit.
        while (i < n && used + metrics.interitemSpacing + size(i).width() <= avail) {
            used += metrics.interitemSpacing + size(i).width();
            tallest = std::max(tallest, size(i).height());
            ++i;
        }
        const int count = i - first;
        int widths = 0;
        for (int k = first; k < i; ++k)
            widths += size(k).width();
        double spacing = metrics.interitemSpacing;
        if (count > 1) {
            // Spreads spare room between the items of a full row. For example, avail 300, widths
            // 80, 80, 80 and spacing 10 give (300 - 240) / 2 = 30.
            const double spread = double(avail - widths) / (count - 1);
            if (i < n)
                spacing = spread;
            else if (previousSpacing >= 0 && previousSpacing <= spread)
                spacing = previousSpacing;
            previousSpacing = spacing;
        }
        double x = inset.left();
        for (int k = first; k < i; ++k) {
            const QSize s = size(k);
            const int top = y + (tallest - s.height()) / 2;
            // x stays fractional and is rounded for each item, so rounding does not add up along
            // the row.
            m_frames[size_t(k)] = QRect(QPoint(int(std::lround(x)), top), s);
            x += s.width() + spacing;
        }
        m_lines.push_back({first, i - 1, y, y + tallest});
        y += tallest + (i < n ? metrics.lineSpacing : 0);
    }
    m_contentSize = QSize(metrics.viewSize.width(), y + inset.bottom() + metrics.footerHeight);
}

std::vector<int> FlowLayout::indexesIn(const QRect &logical) const
{
    std::vector<int> out;
    if (logical.isEmpty() || m_lines.empty())
        return out;
    const int from = m_vertical ? logical.top() : logical.left();
    // QRect's right and bottom are inclusive, so +1 makes to an exclusive end.
    const int to = m_vertical ? logical.bottom() + 1 : logical.right() + 1;
    // Lines are in order along the scroll axis.
    auto it = std::partition_point(m_lines.cbegin(), m_lines.cend(),
                                   [from](const Line &line) { return line.end <= from; });
    // Starts at the first line ending after from and stops at the first line starting at or after
    // to.
    for (; it != m_lines.cend() && it->start < to; ++it) {
        for (int i = it->first; i <= it->last; ++i) {
            const QRect &frame = m_frames[size_t(i)];
            if (!frame.isEmpty() && frame.intersects(logical))
                out.push_back(i);
        }
    }
    return out;
}

int FlowLayout::itemAt(QPoint logical) const
{
    for (int i : indexesIn(QRect(logical, QSize(1, 1)))) {
        if (m_frames[size_t(i)].contains(logical))
            return i;
    }
    // Returns -1 when no non-empty frame contains the point.
    return -1;
}

} // namespace platform
