#pragma once

#include <platform/Toast.h>

#include <QString>

// The looks of the app's toasts. The texts of each notice say which one it uses.
enum class ToastKind {
    // The everyday notice: the action bar's colours ("COLOR_GENERAL_ACTIONBAR_TXT" on
    // "COLOR_GENERAL_ACTIONBAR_BG") in the app font at 12.
    Shared,
    // The notice a screen shows of itself: white text in the system font at 14 on a deep blue,
    // translucent band.
    Screen,
    // The screen look in the app font at 14, for the preview build's screens.
    Preview,
};

// The one way the app shows short notices. Toasts go by themselves (2 seconds unless the caller
// gives another duration) and appear at the top of the window, over its navigation bar
// (platform::Toast); each call shows a new one. The snackbar is the request failure notice: a
// message with the action it asks of the customer, of which only the newest is shown
// (platform::Snackbar). Tests read both through the platform's recorders.
class Toasts final
{
public:
    Toasts() = delete;

    static constexpr int ShortMs = platform::Toast::ShortMs;
    static constexpr int LongMs = platform::Toast::LongMs;

    static void show(const QString &text, ToastKind kind = ToastKind::Shared,
                     int durationMs = ShortMs);
    // A message on a dark bar with its action title in red.
    static void showSnackbar(const QString &text, const QString &actionTitle);
};
