#pragma once

#include <QDateTime>
#include <QString>

// Writes a point in time as its Persian (solar hijri) date followed by the time of day, the way
// the order screens show dates: the short date of locale "fa_IR" in the Persian calendar (CLDR
// data, era suffix removed), three blanks, then "HH:mm" in the device's locale. Both parts use
// the device's time zone (ICU's default time zone). Stateless; create one at will.
class DVDateConverter final
{
public:
    // The empty text when there is no point in time (an invalid QDateTime).
    [[nodiscard]] QString convertFromNSDatetoString(const QDateTime &time) const;

    // The text without any "ه‍.ش." era suffix, and without the blanks that the suffix leaves
    // at either end.
    [[nodiscard]] static QString withoutEraSuffix(const QString &date);
};
