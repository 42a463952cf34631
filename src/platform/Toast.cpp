#include "Toast.h"

#include "FlatLook.h"
#include "NoticeLayout.h"
#include "Snackbar.h"
#include "Timer.h"
#include "Window.h"

#include <QLabel>
#include <QPointer>

namespace platform {

void Toast::show(const QString &text, const QColor &textColor, const QFont &font,
                 const QColor &backgroundColor, int durationMs)
{
    ToastRecorder::record({text, textColor, font, backgroundColor, durationMs});
    QWidget *host = Window::columnOf(Snackbar::hostWindow());
    if (!host)
        return;
    auto *label = new QLabel(host);
    label->setObjectName(QStringLiteral("toast"));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setLayoutDirection(Qt::RightToLeft);
    // A notice only: taps go through to whatever lies under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setContentsMargins(PaddingH, PaddingV, PaddingH, PaddingV);
    FlatLook shape;
    shape.background = backgroundColor;
    shape.title = textColor;
    shape.radius = 6;
    shape.applyTo(label);
    // One line where the text fits, wrapped at the window's width less the margins otherwise;
    // at the top of the window, under its navigation bar.
    const QRect band = noticeBand(host);
    const QSize textSize = noticeTextSize(font, text, band.width() - 2 * (Margin + PaddingH));
    const QSize size(textSize.width() + 2 * PaddingH, textSize.height() + 2 * PaddingV);
    label->setGeometry(band.left() + (band.width() - size.width()) / 2, band.top() + Margin,
                       size.width(), size.height());
    label->show();
    label->raise();
    QPointer<QLabel> guard(label);
    Timer::singleShot(durationMs, label, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

} // namespace platform
