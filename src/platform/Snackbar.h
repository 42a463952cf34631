#pragma once

#include "Recorder.h"

#include <QColor>
#include <QString>

class QWidget;

namespace platform {

struct SnackbarEntry
{
    QString text;
    QString actionTitle;
    QColor actionColor;
};
using SnackbarRecorder = Recorder<SnackbarEntry>;

// A bar at the top of the window, over its navigation bar (noticePlace), with a message and an
// action title, as big as its texts: one line where they fit, the message wrapped at the
// window's width less the margins otherwise. It covers nothing of the screen's content and
// buttons, and lets taps through. It goes by itself; a new one replaces the one shown.
class Snackbar final
{
public:
    static void show(const QString &text, const QString &actionTitle, const QColor &actionColor);
    static constexpr int DurationMs = 3000;
    // Space around the bar, inside it, and between message and action, in points.
    static constexpr int Margin = 8;
    static constexpr int Padding = 12;
    static constexpr int Gap = 16;
    static constexpr int MinHeight = 44;

    // The window that notices appear in (the main window; tests may set their own). In a
    // Window they appear in its column.
    static void setHostWindow(QWidget *window);
    [[nodiscard]] static QWidget *hostWindow();
};

} // namespace platform
