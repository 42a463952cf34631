#pragma once

#include <QPoint>

#include <optional>

class QMouseEvent;

namespace platform {

// A left-button press on a widget followed to its release, so that the widget can tell a tap
// from a drag or a swipe. Presses of other buttons are left to the parent.
class PressTracker final
{
public:
    // Takes a left-button press (accepted); any other button is ignored.
    void press(QMouseEvent *event);
    // For the release of a press taken: how far the pointer moved since; nothing otherwise.
    [[nodiscard]] std::optional<QPoint> release(const QMouseEvent *event);
    // Whether a press that moved that far is a tap rather than a drag.
    [[nodiscard]] static bool isTap(QPoint moved);

private:
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace platform
