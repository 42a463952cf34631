/*
 * Replaces Persian and Arabic-Indic digits in a string with the matching ASCII digits, leaving
 * every other character unchanged.
 */
#include "Digits.h"

namespace platform {

QString asciiDigits(const QString &text)
{
    QString digits = text;
    for (QChar &c : digits) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
    }
    return digits;
}

} // namespace platform
