#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPointer>

class QVariantAnimation;

namespace platform {

// The one-line text field of the forms.
//
// Look: the placeholder (placeholderText()) sits in the empty field and floats above the text,
// animated, while the field has the focus or holds a text; a line runs under the text, in the
// tint colour while the field is being edited; an error line under it shows a message (faded
// in and out) and turns the line the error colour. The room of the floating placeholder and
// of the error line is always kept, so setting an error never moves the form. The field is
// right to left: the text, the placeholder and the error line start at its right edge, whatever
// the text's own direction (a centred field stays centred; an absolute alignment is kept).
//
// Input kinds give Qt's input hints and a validator: e-mail (no blanks), phone and number
// (digits only; Persian and Arabic digits become ASCII digits as they are typed), decimal
// (digits and one decimal point) and secure (hidden text).
//
// Editing: the field reports editingBegan() when the customer gives it the focus (a click,
// Tab, Next, or setFocus() by the screen) and editingEnded() every time the focus leaves it
// for another widget. The whole window losing the focus does not end the editing, and a window
// that becomes active does not start it: the focus Qt hands to the first field of a window
// that comes back with nothing focused is given back.
// The Done bar of a phone keyboard is leaving the field: done(), Escape while the field has a
// Done bar, or endEditing() on the form. Enter does what the field's return action says: Next
// (the next field that can take the focus; leaving the field after the last), Done (leave the
// field) or Submit (leave the field, then report submitted()). A field that takes the focus is
// scrolled into view in every scroll area that holds it.
class FloatingTextField : public QLineEdit
{
    Q_OBJECT
public:
    enum class InputKind { Text, Email, Phone, Number, Decimal, Secure };
    enum class ReturnAction { Done, Next, Submit };

    explicit FloatingTextField(QWidget *parent = nullptr);
    explicit FloatingTextField(const QString &placeholder, QWidget *parent = nullptr);
    ~FloatingTextField() override;

    // Colours: the tint (line and floating placeholder while editing, selection), the text,
    // the placeholder and the error line.
    void setTintColor(const QColor &color);
    [[nodiscard]] QColor tintColor() const { return m_tint; }
    void setTextColor(const QColor &color);
    [[nodiscard]] QColor textColor() const;
    void setPlaceholderColor(const QColor &color);
    [[nodiscard]] QColor placeholderColor() const { return m_placeholderColor; }
    void setErrorColor(const QColor &color);
    [[nodiscard]] QColor errorColor() const { return m_errorColor; }

    // The font of the floating placeholder and of the error line (the field's own font
    // draws the placeholder while it sits in the field).
    void setPlaceholderFont(const QFont &font);
    [[nodiscard]] QFont placeholderFont() const { return m_placeholderFont; }
    // Whether the placeholder and the error line move with an animation (true) or at once.
    void setAnimated(bool animated);
    // True while the placeholder floats above the text (or is on its way there).
    [[nodiscard]] bool isPlaceholderFloating() const;

    // An empty text hides the error line.
    void setErrorText(const QString &text);
    [[nodiscard]] QString errorText() const { return m_errorText; }
    [[nodiscard]] bool hasError() const { return !m_errorText.isEmpty(); }
    // Room between the line under the text and the error message.
    void setErrorSpacing(int spacing);

    void setInputKind(InputKind kind);
    [[nodiscard]] InputKind inputKind() const { return m_kind; }

    void setReturnAction(ReturnAction action);
    [[nodiscard]] ReturnAction returnAction() const { return m_returnAction; }
    // The field that Next goes to (unset: the next field in the window's focus order).
    void setNextField(QWidget *field);

    // Escape leaves the field, as the Done bar above a phone keyboard does.
    void setHasDoneBar(bool has);
    [[nodiscard]] bool hasDoneBar() const { return m_doneBar; }

    // Leaves the field when it has the focus.
    void done();
    // Takes the focus from whatever widget inside view has it (the Done button and the
    // hide-keyboard button of a form).
    static void endEditing(QWidget *view);

    // Left and right alignments become the right edge (see above); Qt's own would put a
    // Persian text at the left of a field aligned right.
    void setAlignment(Qt::Alignment alignment);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void editingBegan();
    void editingEnded();
    void submitted();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Bands
    {
        int placeholder = 0; // the floating placeholder, on top
        int text = 0;
        int line = 0;
        int error = 0; // spacing and message, at the bottom
    };

    void beginEditing();
    [[nodiscard]] Bands bands() const;
    void updateBands();
    void updatePlaceholderTarget();
    // Starts the animation from value to target; false when it is not animated (the caller
    // sets the value).
    bool moveTo(QVariantAnimation *animation, qreal value, qreal target);
    void goToNextField();
    void scrollIntoView();
    void applyPalette();

    QColor m_tint;
    QColor m_placeholderColor;
    QColor m_errorColor;
    QFont m_placeholderFont;
    bool m_hasPlaceholderFont = false;
    bool m_animated = true;
    QString m_errorText;
    // The message drawn while the error line fades out.
    QString m_shownError;
    int m_errorSpacing = 2;
    InputKind m_kind = InputKind::Text;
    ReturnAction m_returnAction = ReturnAction::Done;
    QPointer<QWidget> m_nextField;
    bool m_doneBar = false;
    bool m_editing = false;

    // 0: in the field, 1: floating above it.
    qreal m_float = 0;
    qreal m_floatTarget = 0;
    QVariantAnimation *m_floatAnimation;
    // 0: no error line, 1: shown.
    qreal m_errorOpacity = 0;
    QVariantAnimation *m_errorAnimation;
};

} // namespace platform
