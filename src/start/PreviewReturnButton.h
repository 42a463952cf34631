#pragma once

#include <QList>
#include <QPointer>
#include <QToolButton>

namespace platform {
class NavigationBar;
class ViewController;
} // namespace platform

// The handle of a preview build: a small round button that stays above every screen shown over
// the preview screen and brings the store owner back to it (to load another shop or switch
// modules). It covers nothing of the shop: it stands in the free room of the navigation bar of
// the screen on top (beside the bar's items at its left end, where the bar keeps its title
// clear of it, however long the title is), it goes with the bar when a
// page hides its bar to give the room to its content, and it is hidden while a side menu is
// open. A screen on top without any bar has it at the window's top corner.
class PreviewReturnButton final : public QToolButton
{
    Q_OBJECT
public:
    // Lives on the preview screen's window; the caller connects clicked().
    explicit PreviewReturnButton(platform::ViewController *previewScreen);

    static constexpr int Size = 32;
    // Room kept between the handle and the bar's items and title.
    static constexpr int Gap = 6;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Watches what decides the place: the window's screens, the bar on top and its items, the
    // side menus.
    void watch(QWidget *widget);
    void watchTopScreen();
    // Raises the handle now, and places it once the current event is handled (once a turn of
    // the event loop, however many changes came).
    void placeLater();
    void place();
    [[nodiscard]] platform::ViewController *topScreen() const;
    [[nodiscard]] bool sideMenuOpen() const;

    QPointer<QWidget> m_window;
    QPointer<platform::ViewController> m_preview;
    QList<QPointer<platform::NavigationBar>> m_bars; // watched
    QPointer<platform::NavigationBar> m_bar;         // the one shown on top, and its items
    bool m_barHidden = false;                        // the screen on top hid its bar
    bool m_placePending = false;
    // The window only as the object events are sent to: compared, never read, so that events
    // of a window that is being destroyed are told apart safely.
    const QObject *m_windowObject;
};
