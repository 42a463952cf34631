#pragma once

#include <QColor>
#include <QString>

// Colour from a hex text: "#RRGGBB", "#RGB" or "#AARRGGBB" (the "#" is optional). Anything
// else gives opaque black.
[[nodiscard]] QColor colorFromHexString(const QString &hex);
