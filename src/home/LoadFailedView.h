#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// What a content screen shows in place of what did not arrive: a sentence saying what went wrong
// and, when the screen can ask again, a button that does.
class LoadFailedView final : public QWidget
{
    Q_OBJECT
public:
    static inline const QString RetryTitle = QStringLiteral("تلاش دوباره");

    explicit LoadFailedView(QWidget *parent = nullptr);

    // Shows the message; with a retry action, the button too. Hidden again by hide().
    void showMessage(const QString &text, std::function<void()> retry = {});
    [[nodiscard]] QString message() const;
    [[nodiscard]] QPushButton *retryButton() const { return m_retry; }

private:
    QLabel *m_text;
    QPushButton *m_retry;
    std::function<void()> m_onRetry;
};
