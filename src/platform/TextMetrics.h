#pragma once

#include <QFont>
#include <QString>

// Text measurements shared by the labels and fields of the platform layer, kept per font (and
// text), because shaping Persian text is costly and cells and forms measure the same texts
// again and again. Main thread only.
namespace platform::TextMetrics {

// How far the ink of a line reaches above (negative) and below the baseline: the tallest and
// deepest common glyphs of Persian and Latin text. Persian faces reserve a much taller line
// box for stacked marks that one-line captions and fields do not use.
struct LineInk
{
    qreal top = 0;
    qreal bottom = 0;
    [[nodiscard]] qreal height() const { return bottom - top; }
};
[[nodiscard]] LineInk lineInk(const QFont &font);

// The advance width of the text in the font.
[[nodiscard]] qreal advance(const QFont &font, const QString &text);

} // namespace platform::TextMetrics
