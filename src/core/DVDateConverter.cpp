/*
 * Formats a date-time as a short Persian-calendar date and an "HH:mm" time, both in ICU's current
 * default time zone, joined by three spaces. The date part has the era suffix removed through
 * withoutEraSuffix.
 */
#include "DVDateConverter.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

// Heh, zero-width joiner, full stop, sheen, full stop.
const QString kEraSuffix = QStringLiteral("\u0647\u200D.\u0634.");

QString fromIcu(const icu::UnicodeString &text)
{
    // Copies the UTF-16 buffer, so the result outlives the ICU string.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// Formats with ICU's default time zone, read anew on every call.
QString format(icu::DateFormat *formatter, UDate time)
{
    if (!formatter)
        return {};
    // Re-adopting the default zone on each call follows any zone change since the formatter was
    // made.
    formatter->adoptTimeZone(icu::TimeZone::createDefault());
    icu::UnicodeString out;
    formatter->format(time, out);
    return fromIcu(out);
}

} // namespace

QString DVDateConverter::convertFromNSDatetoString(const QDateTime &time) const
{
    if (!time.isValid())
        return {};
    // ICU's UDate counts milliseconds since the epoch, the same unit as toMSecsSinceEpoch.
    const auto when = static_cast<UDate>(time.toMSecsSinceEpoch());

    const icu::Locale persian("fa_IR@calendar=persian");
    const std::unique_ptr<icu::DateFormat> dateFormat(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, persian));
    const QString datePart = withoutEraSuffix(format(dateFormat.get(), when));

    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat timeFormat(icu::UnicodeString(u"HH:mm"), icu::Locale::getDefault(),
                                     status);
    // If the time formatter fails to build, the time part is empty.
    const QString timePart = U_SUCCESS(status) ? format(&timeFormat, when) : QString();

    return QStringLiteral("%1   %2").arg(datePart, timePart);
}

QString DVDateConverter::withoutEraSuffix(const QString &date)
{
    if (!date.contains(kEraSuffix))
        return date;
    QString out = date;
    out.remove(kEraSuffix);
    // Trimmed because removing the suffix can leave a space behind it.
    return out.trimmed();
}
