#pragma once

#include <functional>

class QEvent;
class QObject;
class QWidget;

namespace platform {

// The way back by keyboard and mouse, in one place: Escape, Alt+Left (and a keyboard's Back
// key) and the mouse's back button, pressed anywhere in a Window.
//   1. An overlay that is open (an alert or sheet, a drop-down panel, a picker's wheel, a side
//      menu) is closed, the one opened last first.
//   2. With none open, the screen on top goes back one screen: a screen that names its own way
//      back (ViewController::setBackAction) takes it; else a screen that the navigation bar
//      gives a back button is popped, as that button does. Otherwise nothing happens and the
//      key goes on as usual.
// A focused widget that uses Escape or Alt+Left itself (it accepts the key's shortcut
// override, as a field with a Done bar does with Escape) keeps the key.
class BackKeys final
{
public:
    BackKeys() = delete;

    // Installs the application-wide filter once; every Window calls it.
    static void install();

    // Overlays say when they open and close. close is what the back keys do to the overlay (an
    // alert without a cancel button may leave itself up; the key goes no further all the
    // same). An overlay that is not visible (a screen covers it) is passed over; one that is
    // destroyed is forgotten.
    static void overlayOpened(QWidget *overlay, std::function<void()> close);
    static void overlayClosed(QWidget *overlay);
    // For a panel that is shown and hidden by its owner (a form or panel over a screen): it is
    // an open overlay whenever it is shown.
    static void overlayWhileShown(QWidget *panel, std::function<void()> close);
    // The visible overlay opened last, or nullptr.
    [[nodiscard]] static QWidget *topmostOverlay();

private:
    class Filter;

    // Goes back in the Window that holds widget; true when an overlay or a screen took it.
    static bool goBack(QWidget *widget);
};

} // namespace platform
