#pragma once

#include <QColor>
#include <QString>

class QPushButton;
class QWidget;

// The preview build's own look, shared by its screens.
namespace previewlook {

// The preview screens' own green.
inline const QColor Green(0x2e, 0x7d, 0x32);

// A button of the preview screens, named: primary ones white on green, the others green on
// clear with a light green outline; rounded, at least 44 high, a pointing hand.
QPushButton *button(const QString &name, const QString &title, bool primary);

// A page of the preview screens: white under its children.
void whitePage(QWidget *page);

} // namespace previewlook
