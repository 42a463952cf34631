#pragma once

#include "platform/Toast.h"

#include <QString>

// The notice screens show at the top of the window: white system text on a deep blue band.
class ScreenToast final
{
public:
    static void show(const QString &text, int durationMs = platform::Toast::ShortMs);
};
