#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace platform {

// Where the items of a collection view lie, in left-to-right ("logical") content coordinates;
// the view mirrors them for right to left and scrolls them. A vertical flow fills rows from
// the leading edge: full rows spread their items over the width, and the last row keeps the
// spacing of the row above so that columns line up. A horizontal flow is one row whose
// neighbours are the line spacing apart, items centred across it.
class FlowLayout final
{
public:
    // One row of a vertical flow, or one item of a horizontal one, along the scroll axis.
    struct Line
    {
        int first = 0;
        int last = 0;
        int start = 0;
        int end = 0;
    };

    struct Metrics
    {
        bool vertical = true;
        QSize viewSize;
        QMargins inset;
        int lineSpacing = 10;
        int interitemSpacing = 10;
        // Vertical flows: the header's height above the items and the footer's below.
        int headerHeight = 0;
        int footerHeight = 0;
    };

    // Lays out items of those sizes (negative sizes count as empty).
    void compute(const std::vector<QSize> &sizes, const Metrics &metrics);
    void clear();

    [[nodiscard]] int count() const { return int(m_frames.size()); }
    [[nodiscard]] bool contains(int index) const { return index >= 0 && index < count(); }
    [[nodiscard]] QRect frame(int index) const { return m_frames[size_t(index)]; }
    // In order along the scroll axis.
    [[nodiscard]] const std::vector<Line> &lines() const { return m_lines; }
    // The size of the flow, insets, header and footer included.
    [[nodiscard]] QSize contentSize() const { return m_contentSize; }
    // The items whose frames meet the rectangle, in index order.
    [[nodiscard]] std::vector<int> indexesIn(const QRect &logical) const;
    // The item whose frame holds the point, or -1.
    [[nodiscard]] int itemAt(QPoint logical) const;

private:
    bool m_vertical = true;
    std::vector<QRect> m_frames;
    std::vector<Line> m_lines;
    QSize m_contentSize{0, 0};
};

} // namespace platform
