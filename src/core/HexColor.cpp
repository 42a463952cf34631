#include "HexColor.h"

QColor colorFromHexString(const QString &hex)
{
    // The caller's "#" and the one a shop may have written itself ("##1e3a5f"), and spaces.
    const QString digits = QString(hex).remove(u'#').trimmed();
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return QColor(0, 0, 0);
    switch (digits.size()) {
    case 3:
        return QColor(((value >> 8) & 0xF) * 17, ((value >> 4) & 0xF) * 17, (value & 0xF) * 17);
    case 6:
        return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    case 8:
        return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF,
                      (value >> 24) & 0xFF);
    default:
        return QColor(0, 0, 0);
    }
}
