#include "PriceText.h"

QString groupThousands(const QString &number)
{
    // The run of digits that holds the whole part: after any leading sign, up to the first
    // character that is not a digit.
    qsizetype start = 0;
    while (start < number.size() && !number[start].isDigit())
        ++start;
    qsizetype end = start;
    while (end < number.size() && number[end].isDigit())
        ++end;
    QString out = number;
    for (qsizetype pos = end - 3; pos > start; pos -= 3)
        out.insert(pos, u',');
    return out;
}
