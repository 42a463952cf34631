#include "Toast.h"

#include "FlatLook.h"
#include "NoticeLayout.h"
#include "Snackbar.h"
#include "Timer.h"
#include "Window.h"

#include <QLabel>
#include <QPointer>

namespace platform {

namespace {
const QString ToastName = QStringLiteral("toast");
} // namespace

void Toast::show(const QString &text, const QColor &textColor, const QFont &font,
                 const QColor &backgroundColor, int durationMs)
{
    ToastRecorder::record({text, textColor, font, backgroundColor, durationMs});
    QWidget *host = Window::columnOf(Snackbar::hostWindow());
    if (!host)
        return;
    // A newer notice takes the older one's place: two drawn over each other read as neither.
    for (QLabel *older : host->findChildren<QLabel *>(ToastName, Qt::FindDirectChildrenOnly)) {
        older->hide();
        older->deleteLater();
    }
    auto *label = new QLabel(host);
    label->setObjectName(ToastName);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setLayoutDirection(Qt::RightToLeft);
    // A notice only: taps go through to whatever lies under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setContentsMargins(PaddingH, PaddingV, PaddingH, PaddingV);
    // Over the navigation bar, whose title and items do not show through a see-through
    // background; a thin outline tells it from a bar of its own colour.
    QColor fill = backgroundColor;
    const QColor ground = noticeGround(host);
    if (ground.isValid() && fill.alphaF() < 1) {
        const float a = fill.alphaF();
        fill = QColor::fromRgbF(fill.redF() * a + ground.redF() * (1 - a),
                                fill.greenF() * a + ground.greenF() * (1 - a),
                                fill.blueF() * a + ground.blueF() * (1 - a));
    }
    FlatLook shape;
    shape.background = fill;
    shape.title = textColor;
    shape.border = QColor(textColor.red(), textColor.green(), textColor.blue(), 90);
    shape.borderWidth = 1;
    shape.radius = 6;
    shape.applyTo(label);
    // One line where the text fits, wrapped at the window's width less the margins otherwise;
    // over the navigation bar at the top of the window, clear of the screen's content.
    const QRect band = noticeBand(host);
    const QSize textSize = noticeTextSize(font, text, band.width() - 2 * (Margin + PaddingH));
    const QSize size(textSize.width() + 2 * PaddingH, textSize.height() + 2 * PaddingV);
    label->setGeometry(noticePlace(host, size, Margin));
    label->show();
    label->raise();
    QPointer<QLabel> guard(label);
    Timer::singleShot(durationMs, label, [guard] {
        if (guard)
            guard->deleteLater();
    });
}

} // namespace platform
