/*
 * Shows a transient dark notice bar with a message and an optional action title at the top of the
 * host window's column. Only one bar is kept at a time: each show hides and deletes the previous
 * one, tracked in g_current. The bar ignores mouse input, is sized from the measured text, and
 * deletes itself after DurationMs.
 */
#include "Snackbar.h"

#include "FlatLook.h"
#include "NoticeLayout.h"
#include "Timer.h"
#include "Window.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {
// Set by setHostWindow; the active window is used when it is unset or has been destroyed.
QPointer<QWidget> g_host;
QPointer<QWidget> g_current;
} // namespace

void Snackbar::setHostWindow(QWidget *window)
{
    g_host = window;
}

QWidget *Snackbar::hostWindow()
{
    if (g_host)
        return g_host;
    return QApplication::activeWindow();
}

void Snackbar::show(const QString &text, const QString &actionTitle, const QColor &actionColor)
{
    // Recorded before the host check, so a call is recorded even when no bar can be shown.
    SnackbarRecorder::record({text, actionTitle, actionColor});
    QWidget *host = Window::columnOf(hostWindow());
    if (!host)
        return;
    // g_current is a QPointer, so a bar that its own timer has already deleted reads as null here.
    if (g_current) {
        g_current->hide();
        g_current->deleteLater();
    }

    auto *bar = new QWidget(host);
    bar->setObjectName(QStringLiteral("snackbar"));
    bar->setAttribute(Qt::WA_TransparentForMouseEvents);
    FlatLook dark;
    dark.background = QColor(0x32, 0x32, 0x32);
    dark.radius = 4;
    dark.applyTo(bar);
    bar->setLayoutDirection(Qt::RightToLeft);
    auto *message = new QLabel(bar);
    message->setObjectName(QStringLiteral("snackbarText"));
    auto *action = new QLabel(bar);
    action->setObjectName(QStringLiteral("snackbarAction"));
    for (QLabel *label : {message, action})
        label->setTextFormat(Qt::PlainText);
    message->setText(text);
    message->setWordWrap(true);
    action->setText(actionTitle);
    for (const auto &[label, colour] :
         {std::pair{message, QColor(Qt::white)}, std::pair{action, actionColor}}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }

    // The message takes one line where it fits, else wraps at the window's width less the
    // margins and the action; the bar is as big as that, over the navigation bar at the top,
    // clear of the screen's content and buttons.
    const QRect band = noticeBand(host);
    // Measured at an effectively unbounded width (65536) so that the action stays on one line.
    const int actionWidth =
        actionTitle.isEmpty() ? 0 : noticeTextSize(action->font(), actionTitle, 1 << 16).width();
    const int actionRoom = actionTitle.isEmpty() ? 0 : actionWidth + Gap;
    // Wrap width = band width less the margin and padding on both sides and the action with its
    // gap.
    const QSize messageSize =
        noticeTextSize(message->font(), text, band.width() - 2 * (Margin + Padding) - actionRoom);
    const int contentHeight = std::max(messageSize.height(), action->fontMetrics().height());
    const QSize size(messageSize.width() + actionRoom + 2 * Padding,
                     std::max(MinHeight, contentHeight + 2 * Padding));
    bar->setGeometry(noticePlace(host, size, Margin));
    // Message at the leading side, action at the trailing side (mirrored for right to left).
    const QRect inner = bar->rect().adjusted(Padding, 0, -Padding, 0);
    const QRect messageRect(inner.left(), (size.height() - messageSize.height()) / 2,
                            messageSize.width(), messageSize.height());
    // The action takes the full bar height at the trailing end of the inner area; the label is
    // centred in it.
    const QRect actionRect(inner.right() + 1 - actionWidth, 0, actionWidth, size.height());
    // The bar's direction is forced to right to left, so visualRect mirrors both rects: the
    // message lands on the right and the action on the left.
    message->setGeometry(QStyle::visualRect(bar->layoutDirection(), bar->rect(), messageRect));
    action->setGeometry(QStyle::visualRect(bar->layoutDirection(), bar->rect(), actionRect));
    action->setAlignment(Qt::AlignVCenter | Qt::AlignHCenter);
    action->setVisible(!actionTitle.isEmpty());
    bar->show();
    bar->raise();
    g_current = bar;

    // The guard skips a bar that a newer show has already deleted.
    QPointer<QWidget> guard(bar);
    Timer::singleShot(DurationMs, bar, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

} // namespace platform
