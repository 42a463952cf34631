#include "FloatingTextField.h"

#include "Digits.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QValidator>

// Editing: the input kinds, the return key, the focus coming and going, and the way to the next
// field. The look and its animation: FloatingTextField.cpp.

namespace platform {

namespace {

// Room kept above and below a field scrolled into view.
constexpr int kScrollMargin = 16;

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
        input = asciiDigits(input);
        for (QChar &c : input) {
            if (m_decimal && c.unicode() == 0x066B)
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

} // namespace platform
