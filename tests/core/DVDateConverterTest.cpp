#include <core/DVDateConverter.h>
#include <core/Helper.h>

#include <QDateTime>
#include <QTimeZone>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Pins the device's time zone (ICU's default) and locale for the length of a test.
class DeviceScope final
{
public:
    explicit DeviceScope(const char *zone)
        : m_zone(icu::TimeZone::createDefault())
        , m_locale(icu::Locale::getDefault())
    {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone(zone));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("en_US"), status);
    }
    ~DeviceScope()
    {
        icu::TimeZone::adoptDefault(m_zone.release());
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_locale, status);
    }
    DeviceScope(const DeviceScope &) = delete;
    DeviceScope &operator=(const DeviceScope &) = delete;

private:
    std::unique_ptr<icu::TimeZone> m_zone;
    icu::Locale m_locale;
};

QDateTime utc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
}

} // namespace

TEST(DVDateConverter, WritesThePersianShortDateThreeBlanksAndTwoDigitTime)
{
    const DeviceScope device("Asia/Tehran"); // UTC+03:30 all year since 2023
    const DVDateConverter converter;
    // Nowruz 1403 fell on 20 March 2024.
    EXPECT_EQ(converter.convertFromNSDatetoString(utc(2024, 3, 20, 5, 35)),
              QStringLiteral("۱۴۰۳/۱/۱   09:05"));
    EXPECT_EQ(converter.convertFromNSDatetoString(utc(2024, 3, 20, 20, 29)),
              QStringLiteral("۱۴۰۳/۱/۱   23:59"));
    EXPECT_EQ(converter.convertFromNSDatetoString(utc(2024, 3, 19, 20, 29)),
              QStringLiteral("۱۴۰۲/۱۲/۲۹   23:59"));
    EXPECT_EQ(converter.convertFromNSDatetoString(utc(2025, 1, 1, 8, 30)),
              QStringLiteral("۱۴۰۳/۱۰/۱۲   12:00"));
}

TEST(DVDateConverter, UsesTheDeviceTimeZoneForBothParts)
{
    const QDateTime instant = utc(2024, 3, 19, 21, 0);
    {
        const DeviceScope device("Asia/Tehran");
        EXPECT_EQ(DVDateConverter().convertFromNSDatetoString(instant),
                  QStringLiteral("۱۴۰۳/۱/۱   00:30"));
    }
    {
        const DeviceScope device("UTC");
        EXPECT_EQ(DVDateConverter().convertFromNSDatetoString(instant),
                  QStringLiteral("۱۴۰۲/۱۲/۲۹   21:00"));
    }
}

TEST(DVDateConverter, NoPointInTimeGivesTheEmptyText)
{
    EXPECT_EQ(DVDateConverter().convertFromNSDatetoString(QDateTime()), QString());
}

TEST(DVDateConverter, RemovesTheEraSuffixAndKeepsOtherTextsUnchanged)
{
    const QString suffix = QStringLiteral("\u0647\u200D.\u0634.");
    EXPECT_EQ(DVDateConverter::withoutEraSuffix(QStringLiteral("۱۴۰۳/۱/۱ ") + suffix),
              QStringLiteral("۱۴۰۳/۱/۱"));
    EXPECT_EQ(DVDateConverter::withoutEraSuffix(QStringLiteral("۱۴۰۳/۱/۱")),
              QStringLiteral("۱۴۰۳/۱/۱"));
    // The same letters without the joiner are not the suffix.
    EXPECT_EQ(DVDateConverter::withoutEraSuffix(QStringLiteral("۱۴۰۳/۱/۱ \u0647.\u0634.")),
              QStringLiteral("۱۴۰۳/۱/۱ \u0647.\u0634."));
}

TEST(DVDateConverter, FullTimeToShamsiReadsTheDateTextInTheDeviceTimeZone)
{
    const DeviceScope device("Asia/Tehran");
    EXPECT_EQ(Helper::FullTimeToShamsi("2024-03-20 09:05:00"), QStringLiteral("۱۴۰۳/۱/۱   09:05"));
    EXPECT_EQ(Helper::FullTimeToShamsi("2024-03-19 23:59:59"),
              QStringLiteral("۱۴۰۲/۱۲/۲۹   23:59"));
}

TEST(DVDateConverter, FullTimeToShamsiGivesTheEmptyTextForTextsThatDoNotFitThePattern)
{
    const DeviceScope device("Asia/Tehran");
    for (const char *text :
         {"", "2024-03-20", "2024-03-20T09:05:00", "2024-13-01 00:00:00", "2024-02-30 10:00:00",
          "2024-03-20 25:00:00", "2024-03-20 09:05:00 and more", "N/A"})
        EXPECT_EQ(Helper::FullTimeToShamsi(QString::fromUtf8(text)), QString()) << text;
}
