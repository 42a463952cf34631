#include "Toast.h"

#include "Snackbar.h"
#include "Timer.h"

#include <QLabel>
#include <QPointer>

namespace platform {

void Toast::show(const QString &text, const QColor &textColor, const QFont &font,
                 const QColor &backgroundColor, int durationMs)
{
    ToastRecorder::record({text, textColor, font, backgroundColor, durationMs});
    QWidget *host = Snackbar::hostWindow();
    if (!host)
        return;
    auto *label = new QLabel(text, host);
    label->setObjectName(QStringLiteral("toast"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setLayoutDirection(Qt::RightToLeft);
    label->setStyleSheet(QStringLiteral("#toast { color: %1; background: %2; border-radius: 6px;"
                                        " padding: 8px 12px; }")
                             .arg(textColor.name(QColor::HexArgb),
                                  backgroundColor.name(QColor::HexArgb)));
    const int maxWidth = host->width() - 32;
    label->setMaximumWidth(maxWidth);
    label->adjustSize();
    label->move((host->width() - label->width()) / 2, 24);
    label->show();
    label->raise();
    QPointer<QLabel> guard(label);
    Timer::singleShot(durationMs, label, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

} // namespace platform
