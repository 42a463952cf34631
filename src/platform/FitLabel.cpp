#include "FitLabel.h"

#include "TextMetrics.h"

#include <QCache>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Sizes a shrinking text steps through.
constexpr qreal kStep = 0.5;
// Room above and below the ink of a line.
constexpr int kInkPadding = 1;
// Fits kept at most (a few screens of cells with a handful of labels each).
constexpr int kCacheSize = 4096;

struct Measured
{
    QFont font;
    QString text;
};

using TextMetrics::advance;

QCache<QString, Measured> &fits()
{
    static QCache<QString, Measured> cache(kCacheSize);
    return cache;
}

// The largest font from the full one down to the smallest size (in steps) that fits the text
// into the width, then the text elided in the last font tried when even that is too wide.
Measured measure(const QFont &full, const QString &text, int width, qreal smallest)
{
    const qreal fullWidth = advance(full, text);
    if (fullWidth <= width || full.pointSizeF() <= 0)
        return {full, fullWidth <= width
                          ? text
                          : QFontMetricsF(full).elidedText(text, Qt::ElideRight, width)};
    // Text widths grow about in proportion to the size: start at the proportional guess and
    // correct in steps from there.
    const qreal size = full.pointSizeF();
    const qreal guess = std::floor(size * width / fullWidth / kStep) * kStep;
    QFont font = full;
    font.setPointSizeF(std::clamp(guess, smallest, size));
    while (advance(font, text) > width && font.pointSizeF() > smallest)
        font.setPointSizeF(std::max(smallest, font.pointSizeF() - kStep));
    if (advance(font, text) <= width) {
        // The guess may be a little small: take the largest step that still fits.
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() + kStep);
        while (larger.pointSizeF() < size && advance(larger, text) <= width) {
            font = larger;
            larger.setPointSizeF(larger.pointSizeF() + kStep);
        }
        return {font, text};
    }
    return {font, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width)};
}

} // namespace

FitLabel::FitLabel(QWidget *parent)
    : FitLabel(QString(), parent)
{
}

FitLabel::FitLabel(const QString &text, QWidget *parent)
    : QLabel(parent)
{
    // Plain text: no rich-text sniffing at every change.
    setTextFormat(Qt::PlainText);
    setText(text);
}

void FitLabel::setMinimumScale(qreal scale)
{
    m_minimumScale = std::clamp(scale, 0.0, 1.0);
    m_fitWidth = -1;
    update();
}

void FitLabel::setMinimumPointSize(qreal pointSize)
{
    m_minimumPointSize = std::max(0.0, pointSize);
    m_fitWidth = -1;
    update();
}

const FitLabel::Fit &FitLabel::fit() const
{
    const QFont full = font();
    const QString fontKey = full.key();
    const int width = contentsRect().width() - 2 * margin();
    const QString current = text();
    if (width == m_fitWidth && current == m_fitText && fontKey == m_fitFontKey)
        return m_fit;
    m_fitWidth = width;
    m_fitText = current;
    m_fitFontKey = fontKey;
    if (current.isEmpty() || width <= 0) {
        m_fit = {full, current};
        return m_fit;
    }
    const qreal size = full.pointSizeF();
    // Never larger than the full size, so a small font is not made any smaller.
    const qreal smallest = std::min(size, std::max(size * m_minimumScale, m_minimumPointSize));
    const QString key = fontKey + QLatin1Char('\n') + QString::number(width) + QLatin1Char('\n') +
                        QString::number(smallest) + QLatin1Char('\n') + current;
    const Measured *known = fits().object(key);
    if (!known) {
        auto *made = new Measured(measure(full, current, width, smallest));
        fits().insert(key, made);
        known = made;
    }
    m_fit = {known->font, known->text};
    return m_fit;
}

QFont FitLabel::fittedFont() const
{
    return fit().font;
}

QString FitLabel::shownText() const
{
    return fit().text;
}

bool FitLabel::isElided() const
{
    return fit().text != text();
}

int FitLabel::lineHeight() const
{
    const TextMetrics::LineInk ink = TextMetrics::lineInk(font());
    return int(std::ceil(ink.bottom - ink.top)) + 2 * kInkPadding;
}

QSize FitLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const int textWidth = int(std::ceil(advance(font(), text())));
    return {textWidth + m.left() + m.right() + 2 * margin(),
            lineHeight() + m.top() + m.bottom() + 2 * margin()};
}

QSize FitLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right() + 2 * margin(), sizeHint().height()};
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const Fit &shown = fit();
    if (shown.text.isEmpty())
        return;
    painter.setFont(shown.font);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QRectF area =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    // The baseline goes where the ink of the line sits as the vertical alignment asks; the
    // font's own line box, much taller in Persian faces, does not count.
    const TextMetrics::LineInk ink = TextMetrics::lineInk(shown.font);
    qreal baseline = area.center().y() - (ink.top + ink.bottom) / 2;
    if (alignment() & Qt::AlignTop)
        baseline = area.top() + kInkPadding - ink.top;
    else if (alignment() & Qt::AlignBottom)
        baseline = area.bottom() - kInkPadding - ink.bottom;
    const QFontMetricsF metrics(shown.font);
    const QRectF line(area.left(), baseline - metrics.ascent(), area.width(), metrics.height());
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    painter.drawText(line, int(horizontal | Qt::AlignTop | Qt::TextSingleLine), shown.text);
}

} // namespace platform
