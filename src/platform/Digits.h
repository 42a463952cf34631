#pragma once

#include <QString>

namespace platform {

// The text with its Persian (U+06F0..) and Arabic-Indic (U+0660..) digits in their ASCII forms,
// as the customer's keyboard may type them; the shop reads ASCII digits only.
[[nodiscard]] QString asciiDigits(const QString &text);

} // namespace platform
