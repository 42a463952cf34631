#pragma once

#include "platform/Toast.h"

#include <QString>

class QFont;

// The notice screens show at the top of the window: white system text on a deep blue band.
class ScreenToast final
{
public:
    static void show(const QString &text, int durationMs = platform::Toast::ShortMs);
    // The same band with a font of the caller's (the preview screens use the app font).
    static void show(const QString &text, const QFont &font, int durationMs);
};
