#pragma once

#include <QString>

// Thousands grouping of a number text: "1234567" gives "1,234,567". Only the digits of the
// whole part are grouped; a sign and decimals stay as they are ("-100", "1,500.50").
[[nodiscard]] QString groupThousands(const QString &number);
