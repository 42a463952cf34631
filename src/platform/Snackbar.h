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

// A bar at the bottom of the window with a message and an action title; it goes by itself.
class Snackbar final
{
public:
    static void show(const QString &text, const QString &actionTitle, const QColor &actionColor);
    static constexpr int DurationMs = 3000;

    // The window that notices appear in (the main window; tests may set their own).
    static void setHostWindow(QWidget *window);
    [[nodiscard]] static QWidget *hostWindow();
};

} // namespace platform
