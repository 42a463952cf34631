/*
 * Records where a left press began and, on the matching release, returns the offset moved. isTap
 * compares that offset's Manhattan length with the platform's drag distance: an offset of (3, 4)
 * has length 7.
 */
#include "PressTracker.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

void PressTracker::press(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_pressPos = event->position().toPoint();
    event->accept();
}

std::optional<QPoint> PressTracker::release(const QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return std::nullopt;
    m_pressed = false;
    return event->position().toPoint() - m_pressPos;
}

bool PressTracker::isTap(QPoint moved)
{
    return moved.manhattanLength() < QApplication::startDragDistance();
}

} // namespace platform
