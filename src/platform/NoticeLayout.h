#pragma once

#include <QColor>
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
// bottom covers.
// noticePlace: where a notice of that size goes in the window (the app's column): over the
// navigation bar at its top, as a banner, so that it hides nothing of what the customer reads
// (centred on the bar where it is no higher, else from the bar's top with margin); without a
// bar there, in a bar's height at the window's top. It is centred across the window; a newer
// notice lies over an older one still up, as on a phone.
// noticeGround: the colour a notice lies on there (the bar's), or an invalid colour.
[[nodiscard]] QSize noticeTextSize(const QFont &font, const QString &text, int maxWidth);
[[nodiscard]] QRect noticeBand(const QWidget *window);
[[nodiscard]] QRect noticePlace(const QWidget *window, QSize size, int margin);
[[nodiscard]] QColor noticeGround(const QWidget *window);

} // namespace platform
