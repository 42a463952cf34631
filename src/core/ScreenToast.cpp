#include "ScreenToast.h"

#include <QApplication>
#include <QColor>
#include <QFont>

void ScreenToast::show(const QString &text, int durationMs)
{
    QFont font = QApplication::font();
    font.setPointSize(14);
    platform::Toast::show(text, Qt::white, font, QColor::fromRgbF(0, 0.2f, 0.5f, 0.8f),
                          durationMs);
}
