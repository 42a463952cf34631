#include "DoubleClicks.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The widget of the window under a point of the window (the window's own widget where no
// child is there).
QWidget *widgetAt(const QWindow *window, QPointF pos)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            QWidget *child = top->childAt(pos.toPoint());
            return child ? child : top;
        }
    }
    return nullptr;
}

// Watches the presses the window system hands to the application's windows, before the
// windows pass them to their widgets.
class Filter final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        auto *window = qobject_cast<QWindow *>(watched);
        if (!window || !event->spontaneous())
            return false;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (type == QEvent::MouseButtonPress) {
            QWidget *under = widgetAt(window, mouse->position());
            // The second press of a double click carries the mark; the double click follows.
            const bool second = mouse->flags().testFlag(Qt::MouseEventCreatedDoubleClick);
            m_dropping = second && (m_firstPressed.isNull() || under != m_firstPressed);
            if (!second)
                m_firstPressed = under;
            return m_dropping;
        }
        if (type == QEvent::MouseButtonDblClick)
            return m_dropping;
        const bool drop = m_dropping;
        m_dropping = false;
        return drop;
    }

private:
    QPointer<QWidget> m_firstPressed;
    bool m_dropping = false;
};

} // namespace

void DoubleClicks::install()
{
    static QPointer<Filter> filter;
    if (filter || !qApp)
        return;
    filter = new Filter(qApp);
    qApp->installEventFilter(filter);
}

} // namespace platform
