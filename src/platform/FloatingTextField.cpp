/*
 * Draws a QLineEdit whose placeholder moves between the text row and a band above it, with a line
 * under the text and a fading error message under that. The widget is cut into four bands, top to
 * bottom: floating placeholder, text, line and error, each sized from a font's ink height.
 * updateBands turns the bands into text margins so QLineEdit draws its text only in the text band,
 * and paintEvent draws the line, placeholder and error around it. Two QVariantAnimations drive
 * m_float (0 in the field, 1 floating) and m_errorOpacity, and moveTo either starts one or leaves
 * the caller to set the value at once.
 */
#include "FloatingTextField.h"

#include "TextMetrics.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>

#include <cmath>

// The look: colours, the bands of the floating placeholder, the text and the error line, their
// animation and the painting. Editing (input kinds, the return key, focus):
// FloatingTextFieldEditing.cpp.

namespace platform {

namespace {

// The field kit's own colours: a green tint, very dark grey text, dark grey placeholder.
const QColor kTint(0x1B, 0x9E, 0x4B);
const QColor kText(0x21, 0x21, 0x21);
const QColor kPlaceholder(0x75, 0x75, 0x75);
const QColor kError(0xD3, 0x2F, 0x2F);

// Duration in milliseconds, shared by the placeholder and error animations.
constexpr int kAnimationMs = 180;
// Room around the ink of the floating placeholder, the text and the error message.
constexpr int kPlaceholderPadding = 2;
constexpr int kTextPadding = 5;
constexpr int kErrorPadding = 1;
// Height of the line band; the line itself is drawn 1 or kLine pixels tall at the bottom of this
// band.
constexpr int kLine = 2;
// QLineEdit's own room at the sides of the text.
constexpr int kSideMargin = 2;

int inkHeight(const QFont &font)
{
    // Rounds up so every band is a whole number of pixels, e.g. an ink height of 13.2 gives 14.
    return int(std::ceil(TextMetrics::lineInk(font).height()));
}

// The baseline that puts the ink of a line of the font in the middle of the band.
qreal centredBaseline(const QFont &font, qreal top, qreal height)
{
    const TextMetrics::LineInk ink = TextMetrics::lineInk(font);
    // With ink.top and ink.bottom as offsets from the baseline, the ink's middle lies (top +
    // bottom) / 2 from it, and subtracting that from the band's middle centres the ink. For
    // example, a band at 0 with height 20 and ink from -10 to 2 gives a middle of -4 and a
    // baseline of 10 + 4 = 14.
    return top + height / 2 - (ink.top + ink.bottom) / 2;
}

qreal mix(qreal from, qreal to, qreal t)
{
    // Linear step: t = 0 gives from and t = 1 gives to, e.g. mix(10, 20, 0.25) = 12.5.
    return from + (to - from) * t;
}

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    // Mixes each channel, alpha included, in floating point, so colours fade smoothly during the
    // animations.
    return QColor::fromRgbF(
        float(mix(from.redF(), to.redF(), t)), float(mix(from.greenF(), to.greenF(), t)),
        float(mix(from.blueF(), to.blueF(), t)), float(mix(from.alphaF(), to.alphaF(), t)));
}

// The field's alignment, right to left: centred and absolute alignments stay, the others go to
// the right edge.
Qt::Alignment rightToLeft(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if ((horizontal & Qt::AlignAbsolute) || (horizontal & Qt::AlignHCenter) ||
        (horizontal & Qt::AlignJustify))
        return alignment;
    // For example, AlignLeft | AlignVCenter becomes AlignRight | AlignAbsolute | AlignVCenter.
    // AlignAbsolute makes AlignRight mean the physical right edge whatever the layout direction.
    return (alignment & Qt::AlignVertical_Mask) | Qt::AlignRight | Qt::AlignAbsolute;
}

} // namespace

FloatingTextField::FloatingTextField(QWidget *parent)
    : FloatingTextField(QString(), parent)
{
}

FloatingTextField::FloatingTextField(const QString &placeholder, QWidget *parent)
    : QLineEdit(parent)
    , m_tint(kTint)
    , m_placeholderColor(kPlaceholder)
    , m_errorColor(kError)
    , m_floatAnimation(new QVariantAnimation(this))
    , m_errorAnimation(new QVariantAnimation(this))
{
    setPlaceholderText(placeholder);
    setFrame(false);
    setLayoutDirection(Qt::RightToLeft);
    setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    setTextColor(kText);
    applyPalette();
    for (QVariantAnimation *animation : {m_floatAnimation, m_errorAnimation}) {
        animation->setDuration(kAnimationMs);
        animation->setEasingCurve(QEasingCurve::OutCubic);
    }
    // Each animation step stores the new value and repaints. Nothing else writes m_float while the
    // animation runs.
    connect(m_floatAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_float = v.toReal();
        update();
    });
    connect(m_errorAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_errorOpacity = v.toReal();
        update();
    });
    // The message is cleared only after a fade-out, and only if no new error arrived meanwhile, so
    // the old text stays visible while it fades.
    connect(m_errorAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_errorText.isEmpty())
            m_shownError.clear();
    });
    // Any text makes the placeholder float, so each text change recomputes the target.
    connect(this, &QLineEdit::textChanged, this, [this] { updatePlaceholderTarget(); });
    // Also copies the field font into m_placeholderFont while no placeholder font has been set.
    updateBands();
}

FloatingTextField::~FloatingTextField() = default;

void FloatingTextField::applyPalette()
{
    QPalette p = palette();
    // QLineEdit draws neither a panel nor its own placeholder: this field draws the
    // placeholder itself.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::PlaceholderText, Qt::transparent);
    // Selected text is highlighted in the tint.
    p.setColor(QPalette::Highlight, m_tint);
    setPalette(p);
}

void FloatingTextField::setTintColor(const QColor &color)
{
    m_tint = color;
    applyPalette();
    update();
}

void FloatingTextField::setTextColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

QColor FloatingTextField::textColor() const
{
    return palette().color(QPalette::Text);
}

void FloatingTextField::setPlaceholderColor(const QColor &color)
{
    m_placeholderColor = color;
    update();
}

void FloatingTextField::setErrorColor(const QColor &color)
{
    m_errorColor = color;
    update();
}

void FloatingTextField::setPlaceholderFont(const QFont &font)
{
    m_placeholderFont = font;
    // From now on, changing the field font no longer replaces the placeholder font in updateBands.
    m_hasPlaceholderFont = true;
    updateBands();
}

void FloatingTextField::setAnimated(bool animated)
{
    // Affects only later calls to moveTo; an animation already running finishes.
    m_animated = animated;
}

bool FloatingTextField::isPlaceholderFloating() const
{
    // Reads the target rather than m_float, so this is true from the moment the placeholder starts
    // rising and false as soon as it starts falling.
    return m_floatTarget > 0;
}

void FloatingTextField::setErrorText(const QString &text)
{
    // Setting the same text again does not restart the fade.
    if (text == m_errorText)
        return;
    m_errorText = text;
    if (!text.isEmpty())
        m_shownError = text;
    // Without an animation the opacity jumps to its end at once, and a cleared message is dropped
    // straight away.
    if (!moveTo(m_errorAnimation, m_errorOpacity, text.isEmpty() ? 0 : 1)) {
        m_errorOpacity = text.isEmpty() ? 0 : 1;
        if (text.isEmpty())
            m_shownError.clear();
    }
    update();
}

void FloatingTextField::setErrorSpacing(int spacing)
{
    // Negative spacing is clamped to 0.
    m_errorSpacing = std::max(0, spacing);
    updateBands();
}

void FloatingTextField::setAlignment(Qt::Alignment alignment)
{
    QLineEdit::setAlignment(rightToLeft(alignment));
}

FloatingTextField::Bands FloatingTextField::bands() const
{
    Bands b;
    b.placeholder = inkHeight(placeholderFont()) + 2 * kPlaceholderPadding;
    b.text = inkHeight(font()) + 2 * kTextPadding;
    b.line = kLine;
    // The error band uses the placeholder font. For example, placeholder ink 14, text ink 18 and
    // spacing 2 give bands of 18, 28, 2 and 18, a height of 66.
    b.error = m_errorSpacing + inkHeight(placeholderFont()) + 2 * kErrorPadding;
    return b;
}

void FloatingTextField::updateBands()
{
    if (!m_hasPlaceholderFont)
        m_placeholderFont = font();
    const Bands b = bands();
    // The top and bottom margins keep QLineEdit's text inside the text band.
    setTextMargins(0, b.placeholder, 0, b.line + b.error);
    // The size hint depends on the bands, so layouts must ask again.
    updateGeometry();
    update();
}

QSize FloatingTextField::sizeHint() const
{
    const Bands b = bands();
    const QMargins m = contentsMargins();
    return {QLineEdit::sizeHint().width(),
            b.placeholder + b.text + b.line + b.error + m.top() + m.bottom()};
}

QSize FloatingTextField::minimumSizeHint() const
{
    // Minimum height equals the hint, so the bands are never squeezed.
    return {QLineEdit::minimumSizeHint().width(), sizeHint().height()};
}

bool FloatingTextField::moveTo(QVariantAnimation *animation, qreal value, qreal target)
{
    // An animation already heading to this target is left running.
    if (animation->state() == QAbstractAnimation::Running &&
        animation->endValue().toReal() == target)
        return true;
    // Stopping first lets a reversed move start from the current value: an error fading out at 0.4
    // and then set again animates from 0.4 to 1.
    animation->stop();
    if (value == target || !m_animated || !isVisible())
        return false;
    animation->setStartValue(value);
    animation->setEndValue(target);
    animation->start();
    return true;
}

void FloatingTextField::updatePlaceholderTarget()
{
    const qreal target = (m_editing || !text().isEmpty()) ? 1 : 0;
    // An unchanged target returns early, so every keystroke does not restart the animation.
    if (target == m_floatTarget)
        return;
    m_floatTarget = target;
    if (!moveTo(m_floatAnimation, m_float, target))
        m_float = target;
    update();
}

void FloatingTextField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        // The field font can also be the placeholder font, and it sets the text band's height.
        updateBands();
        break;
    case QEvent::PaletteChange:
        // A palette set from outside must not bring QLineEdit's own placeholder back.
        if (palette().color(QPalette::PlaceholderText).alpha() != 0 ||
            palette().color(QPalette::Highlight) != m_tint)
            applyPalette();
        break;
    default:
        break;
    }
}

void FloatingTextField::paintEvent(QPaintEvent *event)
{
    // An alignment set through QLineEdit (setAlignment is not virtual) is made right to left
    // here, before the text is drawn.
    if (rightToLeft(alignment()) != alignment())
        QLineEdit::setAlignment(rightToLeft(alignment()));
    // QLineEdit draws the text inside the margins, and the rest is painted over it.
    QLineEdit::paintEvent(event);

    const Bands b = bands();
    const QRect inner = contentsRect();
    // The side inset keeps the placeholder and error aligned with QLineEdit's text.
    const QRectF textBand(inner.left() + kSideMargin, inner.top() + b.placeholder,
                          inner.width() - 2 * kSideMargin,
                          inner.height() - b.placeholder - b.line - b.error);
    // QRectF::bottom() is top + height, so the line band starts right under the text band.
    const qreal lineTop = textBand.bottom();
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    const bool editing = m_editing;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The line under the text.
    QColor lineColor = m_placeholderColor;
    lineColor.setAlphaF(0.5f);
    int lineWidth = 1;
    // An error outranks editing. Both give a kLine-tall line, while the idle line is 1 pixel in
    // half-transparent placeholder colour.
    if (hasError()) {
        lineColor = m_errorColor;
        lineWidth = kLine;
    } else if (editing) {
        lineColor = m_tint;
        lineWidth = kLine;
    }
    // Aligns the line to the bottom of its band, so a 1-pixel line sits on the band's lowest
    // pixel.
    p.fillRect(QRectF(inner.left(), lineTop + kLine - lineWidth, inner.width(), lineWidth),
               lineColor);

    const auto drawLine = [&](const QFont &font, const QColor &color, qreal baseline,
                              const QString &text) {
        const QFontMetricsF metrics(font);
        p.setFont(font);
        p.setPen(color);
        // Text wider than the band is cut with an ellipsis on the right.
        const QString shown = metrics.elidedText(text, Qt::ElideRight, textBand.width());
        // Starting the rect at baseline minus ascent with AlignTop puts the glyphs exactly on the
        // given baseline.
        p.drawText(QRectF(textBand.left(), baseline - metrics.ascent(), textBand.width(),
                          metrics.height()),
                   int(horizontal | Qt::AlignTop | Qt::TextSingleLine), shown);
    };

    // The placeholder: in the field (the field's font) or floating above it.
    const QString placeholder = placeholderText();
    // The placeholder is also drawn while falling back (m_float > 0) and hidden when the field has
    // text and it is not floating.
    if (!placeholder.isEmpty() && (m_float > 0 || text().isEmpty())) {
        const QFont low = font();
        const QFont high = placeholderFont();
        // The font switches halfway. When both fonts have point sizes, the size is also blended,
        // e.g. 14 pt to 11 pt at 0.5 gives 12.5 pt; fonts sized in pixels report a point size of
        // -1.
        QFont font = m_float < 0.5 ? low : high;
        if (low.pointSizeF() > 0 && high.pointSizeF() > 0)
            font.setPointSizeF(mix(low.pointSizeF(), high.pointSizeF(), m_float));
        const qreal lowBaseline = centredBaseline(low, textBand.top(), textBand.height());
        const qreal highBaseline = centredBaseline(high, inner.top(), b.placeholder);
        // The colour moves toward the tint only while editing, so a placeholder floating over text
        // in an idle field keeps the placeholder colour.
        const QColor color =
            mix(m_placeholderColor, editing ? m_tint : m_placeholderColor, m_float);
        // The baseline slides from centred in the text band to centred in the placeholder band.
        drawLine(font, color, mix(lowBaseline, highBaseline, m_float), placeholder);
    }

    // The error line.
    if (!m_shownError.isEmpty() && m_errorOpacity > 0) {
        p.setOpacity(m_errorOpacity);
        // The message is centred in what is left of the error band below the spacing.
        const qreal top = lineTop + kLine + m_errorSpacing;
        drawLine(placeholderFont(), m_errorColor,
                 centredBaseline(placeholderFont(), top, b.error - m_errorSpacing), m_shownError);
        // Opacity is reset so later painting is not faded.
        p.setOpacity(1);
    }
}

} // namespace platform
