#pragma once

#include "Recorder.h"

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace platform {

struct ToastEntry
{
    QString text;
    QColor textColor;
    QFont font;
    QColor backgroundColor;
    int durationMs = 0;
};
using ToastRecorder = Recorder<ToastEntry>;

// A short notice at the top of the window, over its navigation bar (noticePlace), that goes by
// itself. It is as wide as its text (wrapped at the window's width less the margins) and lets
// taps through. Each call shows a new toast at once; nothing is queued: a newer toast takes the
// place of an older one still up.
class Toast final
{
public:
    static constexpr int ShortMs = 2000;
    static constexpr int LongMs = 3500;
    // Space around the toast and between its edge and its text, in points.
    static constexpr int Margin = 8;
    static constexpr int PaddingH = 12;
    static constexpr int PaddingV = 8;

    static void show(const QString &text, const QColor &textColor, const QFont &font,
                     const QColor &backgroundColor, int durationMs);
};

} // namespace platform
