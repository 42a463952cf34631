/*
 * Shows a text on the notice band through platform::Toast; the form without a font uses the app
 * font at 14 points.
 */
#include "ScreenToast.h"

#include <QApplication>
#include <QColor>
#include <QFont>

void ScreenToast::show(const QString &text, int durationMs)
{
    QFont font = QApplication::font();
    font.setPointSize(14);
    show(text, font, durationMs);
}

void ScreenToast::show(const QString &text, const QFont &font, int durationMs)
{
    platform::Toast::show(text, Qt::white, font, QColor::fromRgbF(0, 0.2f, 0.5f, 0.8f),
                          durationMs);
}
