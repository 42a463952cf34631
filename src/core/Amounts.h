#pragma once

#include <QtGlobal>
#include <QtNumeric>

#include <limits>

// Sums, differences and products of amounts that come from the shop. The shop may send any
// number (an amount of "99999999999999999999" reads as the largest one): a result beyond the
// range of qint64 holds at its limit instead of turning round to the other sign.
namespace amounts {

[[nodiscard]] inline qint64 add(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (qAddOverflow(a, b, &out))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

[[nodiscard]] inline qint64 subtract(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (qSubOverflow(a, b, &out))
        return b < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return out;
}

[[nodiscard]] inline qint64 multiply(qint64 a, qint64 b)
{
    qint64 out = 0;
    if (qMulOverflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<qint64>::min()
                                  : std::numeric_limits<qint64>::max();
    return out;
}

} // namespace amounts
