#pragma once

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
class AlertView : public QWidget
{
    Q_OBJECT
public:
    // host: the window to cover (Snackbar::hostWindow() when null).
    explicit AlertView(QWidget *host = nullptr);
    ~AlertView() override;

    void setTitle(const QString &title);
    void setMessage(const QString &message);
    // Buttons appear in the order they are added.
    void addButton(const QString &title, std::function<void()> action);
    // Title colour, background and font of every button, those added later included.
    void setButtonStyle(const QColor &titleColor, const QColor &backgroundColor,
                        const QFont &font);
    void setTextField(const QString &placeholder);
    [[nodiscard]] QString textFieldText() const;
    void setTextFieldText(const QString &text);
    // A card with a picture on a coloured band, a title, a subtitle and one close button.
    void showCustom(const QPixmap &picture, const QColor &color, const QString &title,
                    const QString &subtitle, const QString &closeTitle);
    // Records an AlertEntry and shows the alert over the window.
    void show();
    // As a tap on the button of that index (out of range does nothing).
    void tapButton(int index);
    // The alert on screen, or nullptr.
    static AlertView *current();

    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QString message() const { return m_message; }
    [[nodiscard]] QStringList buttonTitles() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Button
    {
        QString title;
        std::function<void()> action;
        QPushButton *widget = nullptr;
    };

    void build();
    void styleButton(QPushButton *button) const;
    void fitToHost();
    void close();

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
    QColor m_buttonTitleColor;
    QColor m_buttonBackground;
    std::optional<QFont> m_buttonFont;
    bool m_shown = false;
    bool m_closing = false;
};

} // namespace platform
