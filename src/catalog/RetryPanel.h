#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

// What a screen shows in place of content that could not be had: a message and, when the
// customer can ask again, a button that does.
class RetryPanel final : public QWidget
{
    Q_OBJECT
public:
    static inline const QString RetryTitle = QStringLiteral("تلاش دوباره");

    explicit RetryPanel(QWidget *parent = nullptr);

    // Shows the message, with the button when retry is set.
    void showMessage(const QString &message, std::function<void()> retry = {});
    [[nodiscard]] QLabel *label() const { return m_label; }
    [[nodiscard]] QPushButton *retryButton() const { return m_retry; }

private:
    QLabel *m_label;
    QPushButton *m_retry;
    std::function<void()> m_onRetry;
};
