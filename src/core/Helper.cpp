#include "Helper.h"

#include "DVDateConverter.h"
#include "HexColor.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace {

// The point in time that a "yyyy-MM-dd HH:mm:ss" text names in ICU's default time zone, read
// strictly (the whole text, Gregorian dates, ASCII digits); invalid when it does not fit.
QDateTime readFullTime(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat reader(icu::UnicodeString(u"yyyy-MM-dd HH:mm:ss"),
                                 icu::Locale("en_US_POSIX@calendar=gregorian"), status);
    if (U_FAILURE(status))
        return {};
    reader.setLenient(false);
    reader.adoptTimeZone(icu::TimeZone::createDefault());
    const icu::UnicodeString source(reinterpret_cast<const char16_t *>(text.utf16()),
                                    int32_t(text.size()));
    icu::ParsePosition position(0);
    const UDate when = reader.parse(source, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return {};
    return QDateTime::fromMSecsSinceEpoch(qint64(when), Qt::UTC);
}

} // namespace

QString Helper::md5(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString Helper::encodeStringTo64(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QColor Helper::getColor(const QString &hex)
{
    return colorFromHexString(hex);
}

QString Helper::FullTimeToShamsi(const QString &dateText)
{
    return DVDateConverter().convertFromNSDatetoString(readFullTime(dateText));
}
