/*
 * Maps each toast kind to text colour, font and background, then hands them to platform::Toast.
 * The shared kind reads the action bar colours from the shop settings on every call, so it follows
 * the newest document.
 */
#include "Toasts.h"

#include "ColorKey.h"
#include "Look.h"
#include "ShopSettings.h"

#include <platform/Fonts.h>
#include <platform/Snackbar.h>

#include <QColor>
#include <QFont>

void Toasts::show(const QString &text, ToastKind kind, int durationMs)
{
    if (kind == ToastKind::Shared) {
        platform::Toast::show(text, ShopSettings::getColor(ColorKey::GeneralActionBarText),
                              Look::getFont(12),
                              ShopSettings::getColor(ColorKey::GeneralActionBarBg), durationMs);
        return;
    }
    const QFont font =
        kind == ToastKind::Preview ? Look::getFont(14) : platform::Fonts::systemFont(14);
    // Screen and Preview differ only in font; both use white text on the same translucent blue.
    platform::Toast::show(text, Qt::white, font, QColor::fromRgbF(0, 0.2f, 0.5f, 0.8f),
                          durationMs);
}

void Toasts::showSnackbar(const QString &text, const QString &actionTitle)
{
    // Every snackbar uses red for its action title.
    platform::Snackbar::show(text, actionTitle, QColor(Qt::red));
}
