#pragma once

#include <QPointer>
#include <QToolButton>

// The handle of a preview build: a small round button at the window's left edge that stays
// above every screen shown over the preview screen and brings the store owner back to it (to
// load another shop or switch modules).
class PreviewReturnButton final : public QToolButton
{
    Q_OBJECT
public:
    // Lives on the window; the caller connects clicked().
    explicit PreviewReturnButton(QWidget *window);

    static constexpr int Size = 40;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    // Above everything now and again once the current event is handled.
    void raiseLater();

    QPointer<QWidget> m_window;
    // The window only as the object events are sent to: compared, never read, so that events
    // of a window that is being destroyed are told apart safely.
    const QObject *m_windowObject;
};
