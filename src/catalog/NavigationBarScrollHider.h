#pragma once

#include <QObject>
#include <QPointer>

namespace platform {
class ViewController;
} // namespace platform

// Hides the navigation bar of a screen while the customer scrolls its content down and shows
// it again on the way up. Fed with every change of the vertical content offset:
//   no change: nothing;
//   bar hidden: scrolling up (and not at or past the bottom edge) shows it; nothing else;
//   bar shown: scrolling down below the top hides it.
class NavigationBarScrollHider final : public QObject
{
    Q_OBJECT
public:
    explicit NavigationBarScrollHider(platform::ViewController *screen);

    void offsetChanged(int oldY, int newY, int visibleHeight, int contentHeight);
    [[nodiscard]] bool barsHidden() const { return m_barsHidden; }
    // Shows the bar without touching barsHidden (the screen appears or goes).
    void showBar();
    // Shows the bar and forgets that it was hidden (the content started over at the top).
    void reset();

private:
    void setBarHidden(bool hidden);

    QPointer<platform::ViewController> m_screen;
    bool m_barsHidden = false;
};
