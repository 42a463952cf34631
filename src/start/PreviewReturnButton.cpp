#include "PreviewReturnButton.h"

#include <platform/IconFont.h>

#include <QChildEvent>
#include <QEvent>
#include <QMetaObject>

PreviewReturnButton::PreviewReturnButton(QWidget *window)
    : QToolButton(window)
    , m_window(window)
    , m_windowObject(window)
{
    setObjectName(QStringLiteral("previewReturn"));
    setToolTip(QStringLiteral("بازگشت به پیش‌نمایش"));
    setCursor(Qt::PointingHandCursor);
    setFont(platform::IconFont::font(16));
    setText(platform::IconFont::glyph(QStringLiteral("fa-sliders")));
    setFixedSize(Size, Size);
    setStyleSheet(
        QStringLiteral("QToolButton { background-color: rgba(33, 33, 33, 170);"
                       " color: white; border: none; border-radius: %1px; }"
                       "QToolButton:pressed { background-color: rgba(33, 33, 33, 230); }")
            .arg(Size / 2));
    if (m_window) {
        m_window->installEventFilter(this);
        for (QWidget *child : m_window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child != this)
                child->installEventFilter(this);
        }
    }
    place();
    show();
    raise();
}

bool PreviewReturnButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_windowObject) {
        if (event->type() == QEvent::Resize)
            place();
        // A screen presented later goes on top, when it is added or when it is raised (which
        // may come later, after its transition); the handle goes above it again.
        if (event->type() == QEvent::ChildAdded) {
            QObject *child = static_cast<QChildEvent *>(event)->child();
            if (child != this && child->isWidgetType())
                child->installEventFilter(this);
            raiseLater();
        }
    } else if (event->type() == QEvent::ZOrderChange || event->type() == QEvent::Show) {
        raiseLater();
    }
    return QToolButton::eventFilter(watched, event);
}

void PreviewReturnButton::raiseLater()
{
    raise();
    QMetaObject::invokeMethod(
        this, [this] { raise(); }, Qt::QueuedConnection);
}

void PreviewReturnButton::place()
{
    if (!m_window)
        return;
    // Clear of the tab bar and of the bar buttons on the left.
    move(6, m_window->height() - Size - 96);
}
