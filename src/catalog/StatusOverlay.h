#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QWidget;
class RetryPanel;
namespace platform {
class Spinner;
} // namespace platform

// What a screen shows over its list while the content is on its way, when there is none and
// when it could not be had: a spinner in the middle, a notice, or a message with a button that
// asks again. The three sit over the list and follow its place and size.
class StatusOverlay final : public QObject
{
    Q_OBJECT
public:
    // The views become children of the list's parent (the screen).
    StatusOverlay(QWidget *list, const QString &emptyText);

    void startLoading();
    void stopLoading();
    // Stops the spinner; shows the notice while there is nothing to show.
    void finished(bool empty);
    // Stops the spinner and shows the message, with the button when retry is set.
    void failed(const QString &message, std::function<void()> retry);

    [[nodiscard]] platform::Spinner *loading() const { return m_loading; }
    [[nodiscard]] QLabel *lblEmpty() const { return m_lblEmpty; }
    [[nodiscard]] RetryPanel *retryPanel() const { return m_retry; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_list;
    platform::Spinner *m_loading;
    QLabel *m_lblEmpty;
    RetryPanel *m_retry;
};
