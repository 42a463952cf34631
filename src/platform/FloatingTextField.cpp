#include "FloatingTextField.h"

#include "TextMetrics.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QValidator>
#include <QVariantAnimation>

#include <cmath>

namespace platform {

namespace {

// The field kit's own colours: a green tint, very dark grey text, dark grey placeholder.
const QColor kTint(0x1B, 0x9E, 0x4B);
const QColor kText(0x21, 0x21, 0x21);
const QColor kPlaceholder(0x75, 0x75, 0x75);
const QColor kError(0xD3, 0x2F, 0x2F);

constexpr int kAnimationMs = 180;
// Room around the ink of the floating placeholder, the text and the error message.
constexpr int kPlaceholderPadding = 2;
constexpr int kTextPadding = 5;
constexpr int kErrorPadding = 1;
constexpr int kLine = 2;
// QLineEdit's own room at the sides of the text.
constexpr int kSideMargin = 2;
// Room kept above and below a field scrolled into view.
constexpr int kScrollMargin = 16;

int inkHeight(const QFont &font)
{
    return int(std::ceil(TextMetrics::lineInk(font).height()));
}

// The baseline that puts the ink of a line of the font in the middle of the band.
qreal centredBaseline(const QFont &font, qreal top, qreal height)
{
    const TextMetrics::LineInk ink = TextMetrics::lineInk(font);
    return top + height / 2 - (ink.top + ink.bottom) / 2;
}

qreal mix(qreal from, qreal to, qreal t)
{
    return from + (to - from) * t;
}

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(
        float(mix(from.redF(), to.redF(), t)), float(mix(from.greenF(), to.greenF(), t)),
        float(mix(from.blueF(), to.blueF(), t)), float(mix(from.alphaF(), to.alphaF(), t)));
}

// Digits only (or digits and one decimal point). Persian and Arabic-Indic digits, and the
// Arabic decimal separator, become their ASCII forms as they are typed: the shop reads ASCII
// digits only.
class DigitsValidator final : public QValidator
{
public:
    DigitsValidator(bool decimal, QObject *parent)
        : QValidator(parent)
        , m_decimal(decimal)
    {
    }

    State validate(QString &input, int &) const override
    {
        bool point = false;
        for (QChar &c : input) {
            const char16_t u = c.unicode();
            if (u >= 0x06F0 && u <= 0x06F9)
                c = QChar(char16_t(u'0' + (u - 0x06F0)));
            else if (u >= 0x0660 && u <= 0x0669)
                c = QChar(char16_t(u'0' + (u - 0x0660)));
            else if (m_decimal && u == 0x066B)
                c = QLatin1Char('.');
            if (m_decimal && c == QLatin1Char('.')) {
                if (point)
                    return Invalid;
                point = true;
            } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                return Invalid;
            }
        }
        return Acceptable;
    }

private:
    bool m_decimal;
};

// An e-mail address has no blanks.
class NoBlanksValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        for (const QChar c : std::as_const(input)) {
            if (c.isSpace())
                return Invalid;
        }
        return Acceptable;
    }
};

// The field's alignment, right to left: centred and absolute alignments stay, the others go to
// the right edge.
Qt::Alignment rightToLeft(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if ((horizontal & Qt::AlignAbsolute) || (horizontal & Qt::AlignHCenter) ||
        (horizontal & Qt::AlignJustify))
        return alignment;
    return (alignment & Qt::AlignVertical_Mask) | Qt::AlignRight | Qt::AlignAbsolute;
}

// A widget that takes typed text and can be reached with the Tab key.
bool takesText(const QWidget *w, const QWidget *window)
{
    if (!w || w->window() != window || !w->isEnabled() || !w->isVisible() ||
        !(w->focusPolicy() & Qt::TabFocus) || !w->testAttribute(Qt::WA_InputMethodEnabled))
        return false;
    const auto *line = qobject_cast<const QLineEdit *>(w);
    return !line || !line->isReadOnly();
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
    connect(m_floatAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_float = v.toReal();
        update();
    });
    connect(m_errorAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_errorOpacity = v.toReal();
        update();
    });
    connect(m_errorAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_errorText.isEmpty())
            m_shownError.clear();
    });
    connect(this, &QLineEdit::textChanged, this, [this] { updatePlaceholderTarget(); });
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
    m_hasPlaceholderFont = true;
    updateBands();
}

void FloatingTextField::setAnimated(bool animated)
{
    m_animated = animated;
}

bool FloatingTextField::isPlaceholderFloating() const
{
    return m_floatTarget > 0;
}

void FloatingTextField::setErrorText(const QString &text)
{
    if (text == m_errorText)
        return;
    m_errorText = text;
    if (!text.isEmpty())
        m_shownError = text;
    if (!moveTo(m_errorAnimation, m_errorOpacity, text.isEmpty() ? 0 : 1)) {
        m_errorOpacity = text.isEmpty() ? 0 : 1;
        if (text.isEmpty())
            m_shownError.clear();
    }
    update();
}

void FloatingTextField::setErrorSpacing(int spacing)
{
    m_errorSpacing = std::max(0, spacing);
    updateBands();
}

void FloatingTextField::setAlignment(Qt::Alignment alignment)
{
    QLineEdit::setAlignment(rightToLeft(alignment));
}

void FloatingTextField::setInputKind(InputKind kind)
{
    m_kind = kind;
    Qt::InputMethodHints hints = Qt::ImhNone;
    QValidator *validator = nullptr;
    EchoMode echo = Normal;
    switch (kind) {
    case InputKind::Text:
        break;
    case InputKind::Email:
        hints = Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
        validator = new NoBlanksValidator(this);
        break;
    case InputKind::Phone:
        hints = Qt::ImhDialableCharactersOnly | Qt::ImhNoPredictiveText;
        validator = new DigitsValidator(false, this);
        break;
    case InputKind::Number:
        hints = Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText;
        validator = new DigitsValidator(false, this);
        break;
    case InputKind::Decimal:
        hints = Qt::ImhFormattedNumbersOnly | Qt::ImhNoPredictiveText;
        validator = new DigitsValidator(true, this);
        break;
    case InputKind::Secure:
        hints = Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText |
                Qt::ImhNoAutoUppercase;
        echo = Password;
        break;
    }
    const QValidator *old = this->validator();
    setValidator(validator);
    if (old && old->parent() == this)
        const_cast<QValidator *>(old)->deleteLater();
    setInputMethodHints(hints);
    setEchoMode(echo);
}

void FloatingTextField::setReturnAction(ReturnAction action)
{
    m_returnAction = action;
}

void FloatingTextField::setNextField(QWidget *field)
{
    m_nextField = field;
}

void FloatingTextField::setHasDoneBar(bool has)
{
    m_doneBar = has;
}

void FloatingTextField::done()
{
    if (hasFocus())
        clearFocus();
    // Without the window's focus no focus-out event comes: end the editing here.
    if (m_editing) {
        m_editing = false;
        updatePlaceholderTarget();
        emit editingEnded();
    }
}

void FloatingTextField::endEditing(QWidget *view)
{
    if (!view)
        return;
    QWidget *focused = view->window()->focusWidget();
    if (!focused || !(focused == view || view->isAncestorOf(focused)))
        return;
    if (auto *field = qobject_cast<FloatingTextField *>(focused))
        field->done();
    else
        focused->clearFocus();
}

FloatingTextField::Bands FloatingTextField::bands() const
{
    Bands b;
    b.placeholder = inkHeight(placeholderFont()) + 2 * kPlaceholderPadding;
    b.text = inkHeight(font()) + 2 * kTextPadding;
    b.line = kLine;
    b.error = m_errorSpacing + inkHeight(placeholderFont()) + 2 * kErrorPadding;
    return b;
}

void FloatingTextField::updateBands()
{
    if (!m_hasPlaceholderFont)
        m_placeholderFont = font();
    const Bands b = bands();
    setTextMargins(0, b.placeholder, 0, b.line + b.error);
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
    return {QLineEdit::minimumSizeHint().width(), sizeHint().height()};
}

bool FloatingTextField::moveTo(QVariantAnimation *animation, qreal value, qreal target)
{
    if (animation->state() == QAbstractAnimation::Running &&
        animation->endValue().toReal() == target)
        return true;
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
    if (target == m_floatTarget)
        return;
    m_floatTarget = target;
    if (!moveTo(m_floatAnimation, m_float, target))
        m_float = target;
    update();
}

void FloatingTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason && !m_editing) {
        // A window that becomes active with nothing focused gives the focus to its first
        // field; a form does not start editing on its own, so the field gives it back (unless
        // the customer clicks or types in it first).
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (hasFocus() && !m_editing)
                    clearFocus();
            },
            Qt::QueuedConnection);
        return;
    }
    beginEditing();
}

void FloatingTextField::mousePressEvent(QMouseEvent *event)
{
    if (hasFocus())
        beginEditing();
    QLineEdit::mousePressEvent(event);
}

void FloatingTextField::beginEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    emit editingBegan();
    updatePlaceholderTarget();
    scrollIntoView();
    update();
}

void FloatingTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // The whole window losing the focus (another window, a menu) does not end the editing: the
    // field has the focus again when the window comes back.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        update();
        return;
    }
    if (m_editing) {
        m_editing = false;
        updatePlaceholderTarget();
        emit editingEnded();
    }
    update();
}

bool FloatingTextField::event(QEvent *event)
{
    // Escape with a Done bar is this field's: it is no shortcut and no way back (BackKeys).
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && m_doneBar && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void FloatingTextField::keyPressEvent(QKeyEvent *event)
{
    if (hasFocus())
        beginEditing();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // returnPressed() and editingFinished() as usual, then the field's own return action.
        QLineEdit::keyPressEvent(event);
        event->accept();
        switch (m_returnAction) {
        case ReturnAction::Next:
            goToNextField();
            break;
        case ReturnAction::Done:
            done();
            break;
        case ReturnAction::Submit: {
            QPointer<FloatingTextField> self(this);
            done();
            if (self)
                emit submitted();
            break;
        }
        }
        return;
    }
    if (event->key() == Qt::Key_Escape && m_doneBar && event->modifiers() == Qt::NoModifier) {
        event->accept();
        done();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void FloatingTextField::goToNextField()
{
    // The chosen field, else the next one in the window's focus order; the order starts at the
    // window itself, so the last field of a form does not go round to the first.
    QWidget *next = takesText(m_nextField, window()) ? m_nextField.data() : nullptr;
    for (QWidget *w = nextInFocusChain(); !next && w && w != this && w != window();
         w = w->nextInFocusChain()) {
        if (takesText(w, window()))
            next = w;
    }
    if (next)
        next->setFocus(Qt::TabFocusReason);
    else
        done();
}

void FloatingTextField::scrollIntoView()
{
    // Every scroll area that holds the field, the innermost first, so that a form nested in a
    // scrolling page shows the field too. The whole field is shown with its floating
    // placeholder and error line (QScrollArea::ensureWidgetVisible would show only the text
    // cursor of a text field).
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = mapTo(area->widget(), rect().center());
        const QSize room = area->viewport()->size();
        area->ensureVisible(centre.x(), centre.y(), std::min(width(), room.width()) / 2,
                            std::min(height() / 2 + kScrollMargin, room.height() / 2));
    }
}

void FloatingTextField::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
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
    QLineEdit::paintEvent(event);

    const Bands b = bands();
    const QRect inner = contentsRect();
    const QRectF textBand(inner.left() + kSideMargin, inner.top() + b.placeholder,
                          inner.width() - 2 * kSideMargin,
                          inner.height() - b.placeholder - b.line - b.error);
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
    if (hasError()) {
        lineColor = m_errorColor;
        lineWidth = kLine;
    } else if (editing) {
        lineColor = m_tint;
        lineWidth = kLine;
    }
    p.fillRect(QRectF(inner.left(), lineTop + kLine - lineWidth, inner.width(), lineWidth),
               lineColor);

    const auto drawLine = [&](const QFont &font, const QColor &color, qreal baseline,
                              const QString &text) {
        const QFontMetricsF metrics(font);
        p.setFont(font);
        p.setPen(color);
        const QString shown = metrics.elidedText(text, Qt::ElideRight, textBand.width());
        p.drawText(QRectF(textBand.left(), baseline - metrics.ascent(), textBand.width(),
                          metrics.height()),
                   int(horizontal | Qt::AlignTop | Qt::TextSingleLine), shown);
    };

    // The placeholder: in the field (the field's font) or floating above it.
    const QString placeholder = placeholderText();
    if (!placeholder.isEmpty() && (m_float > 0 || text().isEmpty())) {
        const QFont low = font();
        const QFont high = placeholderFont();
        QFont font = m_float < 0.5 ? low : high;
        if (low.pointSizeF() > 0 && high.pointSizeF() > 0)
            font.setPointSizeF(mix(low.pointSizeF(), high.pointSizeF(), m_float));
        const qreal lowBaseline = centredBaseline(low, textBand.top(), textBand.height());
        const qreal highBaseline = centredBaseline(high, inner.top(), b.placeholder);
        const QColor color =
            mix(m_placeholderColor, editing ? m_tint : m_placeholderColor, m_float);
        drawLine(font, color, mix(lowBaseline, highBaseline, m_float), placeholder);
    }

    // The error line.
    if (!m_shownError.isEmpty() && m_errorOpacity > 0) {
        p.setOpacity(m_errorOpacity);
        const qreal top = lineTop + kLine + m_errorSpacing;
        drawLine(placeholderFont(), m_errorColor,
                 centredBaseline(placeholderFont(), top, b.error - m_errorSpacing), m_shownError);
        p.setOpacity(1);
    }
}

} // namespace platform
