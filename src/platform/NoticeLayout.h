#pragma once

#include <QRect>
#include <QSize>

class QFont;
class QString;
class QWidget;

namespace platform {

// Where notices (toasts, snackbars) go and how big their text is.
//
// noticeTextSize: the size of the text on one line when it fits in maxWidth, else wrapped at
// maxWidth (explicit line breaks kept).
// noticeBand: the part of the window that no navigation bar at its top and no tab bar at its
// bottom covers, so that a notice placed inside it hides none of their buttons.
[[nodiscard]] QSize noticeTextSize(const QFont &font, const QString &text, int maxWidth);
[[nodiscard]] QRect noticeBand(const QWidget *window);

} // namespace platform
