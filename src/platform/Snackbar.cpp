#include "Snackbar.h"

#include "Timer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {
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
    SnackbarRecorder::record({text, actionTitle, actionColor});
    QWidget *host = hostWindow();
    if (!host)
        return;
    if (g_current)
        g_current->deleteLater();

    auto *bar = new QWidget(host);
    bar->setObjectName(QStringLiteral("snackbar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#snackbar { background: #323232; border-radius: 2px; }"
                                      "QLabel { color: white; padding: 8px; }"));
    bar->setLayoutDirection(Qt::RightToLeft);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    auto *message = new QLabel(text, bar);
    auto *action = new QLabel(actionTitle, bar);
    action->setStyleSheet(QStringLiteral("color: %1;").arg(actionColor.name()));
    layout->addWidget(message, 1);
    layout->addWidget(action);
    const int height = 48;
    bar->setGeometry(0, host->height() - height, host->width(), height);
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
