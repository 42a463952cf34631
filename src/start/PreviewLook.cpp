/*
 * Styles the preview screens' widgets through platform::FlatLook: buttons in two green variants,
 * and plain white pages.
 */
#include "PreviewLook.h"

#include <platform/FlatLook.h>

#include <QPushButton>

namespace previewlook {

QPushButton *button(const QString &name, const QString &title, bool primary)
{
    // The button is made without a parent, so the caller places it, and a layout or parent then
    // owns it.
    auto *b = new QPushButton(title);
    b->setObjectName(name);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(44);
    // Green and filled, or outlined in light green; a lighter or darker fill while pressed.
    platform::FlatLook look;
    look.radius = 8;
    look.padding = QMargins(16, 8, 16, 8);
    if (primary) {
        look.background = QColor(0x2e, 0x7d, 0x32);
        look.pressedBackground = QColor(0x1b, 0x5e, 0x20);
        look.title = Qt::white;
    } else {
        look.pressedBackground = QColor(0xe8, 0xf5, 0xe9);
        look.title = QColor(0x2e, 0x7d, 0x32);
        look.border = QColor(0xa5, 0xd6, 0xa7);
        look.borderWidth = 1;
    }
    look.applyTo(b);
    return b;
}

void whitePage(QWidget *page)
{
    platform::FlatLook white;
    white.background = Qt::white;
    white.applyTo(page);
}

} // namespace previewlook
