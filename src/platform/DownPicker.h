#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

class QAction;
class QWidget;
namespace platform {
class LinearLayout;
} // namespace platform

// Turns a text field into a one-of-many choice. The field cannot be typed into; when it gets
// the focus, a wheel of the option texts with a toolbar (Cancel, Done) opens at the bottom of
// the window (a form, LinearLayout, that holds the field scrolls it above the wheel as far as it
// can), and the chosen option's text becomes the field's text. The chosen option is not
// kept apart: it is the field's text, and selectedIndex() is derived from it.
//
// Events, in the order they come:
//   opening with a text that is no option: valueChanged (the first option is chosen at once),
//     then editingDidBegin; opening on an option: editingDidBegin only;
//   a row chosen on the wheel (tap, or the arrow keys in the field): valueChanged;
//   Done (or Enter): editingDidEnd, then valueChanged (the text is cleared first when it is no
//     option); Enter then goes on as in a typed field: the field's returnPressed;
//   Cancel (or Escape): editingDidEnd only, the text of the opening restored;
//   the focus moving elsewhere: editingDidEnd only, the text kept;
//   setSelectedIndex with an option: valueChanged; with a negative index: nothing.
class DownPicker final : public QObject
{
    Q_OBJECT
public:
    static inline const QString DefaultPlaceholder = QStringLiteral("انتخاب...");
    static inline const QString DefaultPlaceholderWhileSelecting = QStringLiteral("انتخاب کنید");
    static inline const QString DefaultDoneText = QStringLiteral("انتخاب");
    static inline const QString DefaultCancelText = QStringLiteral("انصراف");

    // Binds the control to the field (the field becomes read-only and shows the placeholder
    // and the arrow); the control is the field's child unless a parent is given.
    explicit DownPicker(QLineEdit *textField, const QStringList &data = {},
                        QObject *parent = nullptr);
    ~DownPicker() override;

    // Used from the next opening of the wheel.
    void setData(const QStringList &data);
    [[nodiscard]] QStringList dataArray() const { return m_data; }

    // Index of the field's text among the options (the first equal one); -1 for no text or a
    // text that is no option.
    [[nodiscard]] int selectedIndex() const;
    // Chooses that option (valueChanged); below 0 clears the field without an event. An index
    // past the options changes nothing (logged).
    void setSelectedIndex(int index);
    void showArrowImage(bool show);
    [[nodiscard]] bool isArrowShown() const;

    void setPlaceholder(const QString &text);
    void setPlaceholderWhileSelecting(const QString &text);
    void setToolbarDoneButtonText(const QString &text);
    void setToolbarCancelButtonText(const QString &text);
    // 0: the light bar; any other value: the dark bar.
    void setToolbarStyle(int style);
    void setShouldDisplayCancelButton(bool show);

    // The picker font ("web yekan" at 15) on the view and every label, text view, button and
    // text field in it.
    static void setAllFonts(QWidget *view);
    // Whether the field is bound to a picker with options to choose from: a form's return key
    // stops there and opens it (see chainReturnKeys).
    [[nodiscard]] static bool isChoiceField(const QLineEdit *field);

    [[nodiscard]] QLineEdit *textField() const { return m_textField; }
    // While the wheel is open: the wheel, the toolbar and its buttons (nullptr otherwise).
    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] QListWidget *pickerView() const { return m_wheel; }
    [[nodiscard]] QWidget *inputView() const { return m_inputView; }
    [[nodiscard]] QPushButton *doneButton() const { return m_doneButton; }
    [[nodiscard]] QPushButton *cancelButton() const { return m_cancelButton; }
    [[nodiscard]] QString previousSelectedString() const { return m_previousSelectedString; }

signals:
    void valueChanged();
    void editingDidBegin();
    void editingDidEnd();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void beginEditing();
    void buildInputView();
    void keepFieldAboveWheel();
    void placeInputView();
    void rowChosen(int row);
    void selectRowSilently(int row);
    void doneClicked();
    // What closing the wheel does with the field's keyboard focus: a back key keeps it there, so
    // that the next key (Tab, a second back key) goes on from the field.
    enum class Focus { Leave, Keep };
    void cancelClicked(Focus focus = Focus::Leave);
    // Closes the wheel and ends editing (editingDidEnd).
    void finishEditing(Focus focus = Focus::Leave);

    QPointer<QLineEdit> m_textField;
    bool m_childOfField = false; // destroyed with the field, never after it
    QStringList m_data;
    QString m_placeholder = DefaultPlaceholder;
    QString m_placeholderWhileSelecting = DefaultPlaceholderWhileSelecting;
    QString m_doneText = DefaultDoneText;
    QString m_cancelText = DefaultCancelText;
    int m_toolbarStyle = 0;
    bool m_shouldDisplayCancelButton = true;
    QString m_previousSelectedString;
    QAction *m_arrow = nullptr;

    bool m_open = false;
    bool m_ending = false;
    bool m_settingRow = false;
    QPointer<QWidget> m_host; // the window the wheel is shown in
    // The form that makes room for the wheel. Held as a plain object and cast at each use: a form
    // being destroyed (its field and this picker go with it) is no longer a form to call.
    QPointer<QObject> m_form;
    [[nodiscard]] platform::LinearLayout *form() const;
    QPointer<QWidget> m_inputView;
    QPointer<QListWidget> m_wheel;
    QPointer<QPushButton> m_doneButton;
    QPointer<QPushButton> m_cancelButton;
};
