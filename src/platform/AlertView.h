#pragma once

#include "FlatLook.h"
#include "Recorder.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {

struct AlertEntry
{
    QString title;
    QString message;
    QStringList buttons;
};
using AlertRecorder = Recorder<AlertEntry>;

// A dialog drawn over the window, with a title, a message, an optional text field and
// buttons one under the other. It never runs an event loop of its own: show() returns at once
// and a button tap runs its action and then closes the alert (which deletes itself).
// While it is up it holds the keyboard focus (its text field, else its preferred button, else
// itself): Enter taps the preferred button (without one, the button the customer has moved the
// focus to), Escape the cancel button; the focus goes back where it was when it closes. Alerts
// shown while another is up wait in turn until it has closed.
class AlertView : public QWidget
{
    Q_OBJECT
public:
    // Default buttons run their action; a cancel button is the one Escape taps.
    enum class ButtonStyle { Default, Cancel };

    // host: the window to cover (Snackbar::hostWindow() when null).
    explicit AlertView(QWidget *host = nullptr);
    ~AlertView() override;

    void setTitle(const QString &title);
    void setMessage(const QString &message);
    // Buttons appear in the order they are added.
    void addButton(const QString &title, std::function<void()> action,
                   ButtonStyle style = ButtonStyle::Default);
    // The button Enter taps. Unset: the only button that is not a cancel button, if there is
    // exactly one.
    void setPreferredButton(int index);
    [[nodiscard]] int preferredButton() const;
    // The button Escape taps: the first cancel button, else the only button; -1: none.
    [[nodiscard]] int cancelButton() const;
    // Title colour, background and font of every button, those added later included.
    void setButtonStyle(const QColor &titleColor, const QColor &backgroundColor,
                        const QFont &font);
    // The look setButtonStyle gives: flat in the colours, rounded, padded sideways.
    [[nodiscard]] static FlatLook buttonLook(const QColor &titleColor,
                                             const QColor &backgroundColor);
    // The font of the title (bold), the message, the text field and the buttons, those added
    // later included (setButtonStyle's font goes before it for the buttons).
    void setTextFont(const QFont &font);
    void setTextField(const QString &placeholder);
    [[nodiscard]] QString textFieldText() const;
    void setTextFieldText(const QString &text);
    // A read-only field shows a text to select and copy.
    void setTextFieldReadOnly(bool readOnly);
    // A card with a picture on a coloured band, a title, a subtitle and one close button.
    void showCustom(const QPixmap &picture, const QColor &color, const QString &title,
                    const QString &subtitle, const QString &closeTitle);
    // Shows the alert over the window (and records an AlertEntry) now, or as soon as the
    // alerts shown before it have closed.
    void show();
    // As a tap on the button of that index (out of range does nothing).
    void tapButton(int index);
    // The alert on screen, or nullptr.
    static AlertView *current();
    // True while the alert waits for another to close.
    [[nodiscard]] bool isWaiting() const;

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QStringList buttonTitles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Button
    {
        QString title;
        std::function<void()> action;
        QPushButton *widget = nullptr;
        ButtonStyle style = ButtonStyle::Default;
    };

    void display();
    void styleButton(QPushButton *button) const;
    void fitToHost();
    void close();
    void takeFocus();
    [[nodiscard]] QWidget *focusTarget() const;

    QPointer<QWidget> m_host;
    QString m_title;
    QString m_message;
    QList<Button> m_buttons;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    QLabel *m_titleLabel;
    QLabel *m_messageLabel;
    QLineEdit *m_textField = nullptr;
    QVBoxLayout *m_buttonLayout;
    QPointer<QWidget> m_previousFocus;
    int m_preferred = -1;
    QColor m_buttonTitleColor;
    QColor m_buttonBackground;
    std::optional<QFont> m_buttonFont;
    std::optional<QFont> m_textFont;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace platform
