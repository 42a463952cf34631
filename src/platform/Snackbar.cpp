#include "Snackbar.h"

#include "FlatLook.h"
#include "NoticeLayout.h"
#include "Timer.h"
#include "Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {
QPointer<QWidget> g_host;
QPointer<QWidget> g_current;

// The shown parts of the buttons of the window (or of its column), in its coordinates.
QList<QRect> shownButtons(QWidget *window, const QWidget *bar)
{
    QList<QRect> shown;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || bar->isAncestorOf(button) ||
            button->window() != window->window())
            continue;
        const QRect part = button->visibleRegion().boundingRect();
        if (!part.isEmpty())
            shown.append(QRect(button->mapTo(window, part.topLeft()), part.size()));
    }
    return shown;
}

// Places the bar at the bottom of the window's notice band, above the buttons it would cover
// there (a retry, a submit): the customer may need them while it is up. Where no place is free
// below the band's top, it goes to the top.
void place(QWidget *window, QWidget *bar)
{
    const QRect band = noticeBand(window);
    QRect geometry(band.left() + (band.width() - bar->width()) / 2,
                   band.bottom() + 1 - Snackbar::Margin - bar->height(), bar->width(),
                   bar->height());
    const QList<QRect> buttons = shownButtons(window, bar);
    for (;;) {
        int top = geometry.bottom() + 1;
        for (const QRect &button : buttons) {
            if (button.intersects(geometry))
                top = std::min(top, button.top());
        }
        if (top > geometry.bottom())
            break;
        geometry.moveBottom(top - 1 - Snackbar::Margin);
        if (geometry.top() < band.top() + Snackbar::Margin) {
            geometry.moveTop(band.top() + Snackbar::Margin);
            break;
        }
    }
    bar->move(geometry.topLeft());
}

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
    SnackbarRecorder::record({text, actionTitle, actionColor});
    QWidget *host = Window::columnOf(hostWindow());
    if (!host)
        return;
    if (g_current)
        g_current->deleteLater();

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
    // margins and the action; the bar is as big as that, at the bottom, over no tab bar.
    const QRect band = noticeBand(host);
    const int actionWidth =
        actionTitle.isEmpty() ? 0 : noticeTextSize(action->font(), actionTitle, 1 << 16).width();
    const int actionRoom = actionTitle.isEmpty() ? 0 : actionWidth + Gap;
    const QSize messageSize =
        noticeTextSize(message->font(), text, band.width() - 2 * (Margin + Padding) - actionRoom);
    const int contentHeight = std::max(messageSize.height(), action->fontMetrics().height());
    const QSize size(messageSize.width() + actionRoom + 2 * Padding,
                     std::max(MinHeight, contentHeight + 2 * Padding));
    bar->resize(size);
    place(host, bar);
    // What a failure brings along (a retry button) is shown right after its notice: the bar
    // is placed again once it is there.
    QMetaObject::invokeMethod(
        bar, [host, bar] { place(host, bar); }, Qt::QueuedConnection);
    // Message at the leading side, action at the trailing side (mirrored for right to left).
    const QRect inner = bar->rect().adjusted(Padding, 0, -Padding, 0);
    const QRect messageRect(inner.left(), (size.height() - messageSize.height()) / 2,
                            messageSize.width(), messageSize.height());
    const QRect actionRect(inner.right() + 1 - actionWidth, 0, actionWidth, size.height());
    message->setGeometry(QStyle::visualRect(bar->layoutDirection(), bar->rect(), messageRect));
    action->setGeometry(QStyle::visualRect(bar->layoutDirection(), bar->rect(), actionRect));
    action->setAlignment(Qt::AlignVCenter | Qt::AlignHCenter);
    action->setVisible(!actionTitle.isEmpty());
    bar->show();
    bar->raise();
    g_current = bar;

    QPointer<QWidget> guard(bar);
    Timer::singleShot(DurationMs, bar, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

} // namespace platform
