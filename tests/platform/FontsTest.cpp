/*
 * Checks Fonts: the list of font names screens use, the installed face each name maps to, the bold
 * weight some names ask for, the application-wide face and how it is reset, and
 * TextMetrics::lineInk, the vertical extent claimed for a line's ink. The first test calls
 * Fonts::install before looking up faces among the installed families.
 */
#include <platform/Fonts.h>
#include <platform/TextMetrics.h>

#include <QApplication>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using platform::Fonts;

TEST(Fonts, EveryShopFontNameDrawsWithAnInstalledPersianFace)
{
    Fonts::install();
    const QStringList names = Fonts::shopFontNames();
    EXPECT_EQ(names, QStringList({"IRANSansMobileFaNum-Light", "WebYekan", "web yekan", "BYekan+",
                                  "BKoodakBold", "2--TrafficBold", "Nazanin"}));
    // Read after install, so the check covers the faces install added.
    const QStringList installed = QFontDatabase::families();
    for (const QString &name : names) {
        const QStringList faces = Fonts::substitutes(name);
        ASSERT_FALSE(faces.isEmpty()) << name.toStdString();
        // The first face is the one meant; the packages of the bootstrap script carry it.
        ASSERT_TRUE(installed.contains(faces.first())) << faces.first().toStdString();
        const QFont font = Fonts::font(name, 13);
        EXPECT_EQ(font.family(), name);
        EXPECT_EQ(font.pointSize(), 13);
        // family() keeps the name the screen asked for, while QFontInfo reports the face actually
        // matched, which must be the first substitute.
        EXPECT_EQ(QFontInfo(font).family(), faces.first()) << name.toStdString();
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x0641))) << name.toStdString(); // ف
    }
}

TEST(Fonts, BoldNamesAskForTheBoldWeight)
{
    EXPECT_EQ(Fonts::font("BKoodakBold", 12).weight(), QFont::Bold);
    EXPECT_EQ(Fonts::font("2--TrafficBold", 12).weight(), QFont::Bold);
    EXPECT_EQ(Fonts::font("Nazanin", 12).weight(), QFont::Normal);
    EXPECT_EQ(Fonts::font("IRANSansMobileFaNum-Light", 12).weight(), QFont::Normal);
    // A name the shop never uses maps to nothing.
    EXPECT_TRUE(Fonts::substitutes("Arial").isEmpty());
}

TEST(Fonts, TheAppFaceIsTheFaceOfWidgetsNoScreenStyles)
{
    // Saved so the test can check that an empty name puts the application font back exactly.
    const QFont before = QApplication::font();
    for (const auto &[name, face] :
         {std::pair{"Nazanin", "Nazli"}, std::pair{"WebYekan", "Noto Sans Arabic"}}) {
        Fonts::setAppFontName(name);
        // A new widget with no style of its own takes the application font, so its matched face
        // shows what setAppFontName chose.
        const QScrollArea unstyled;
        EXPECT_EQ(QFontInfo(unstyled.font()).family().toStdString(), face);
        // Only the face changes; the point size stays the application's.
        EXPECT_EQ(unstyled.font().pointSize(), before.pointSize());
    }
    Fonts::setAppFontName(QString());
    EXPECT_EQ(QApplication::font(), before) << "unset, the application's font is as before";
}

TEST(Fonts, TheInkOfALineHoldsPersianAndLatinTextAtEverySize)
{
    for (const QString &name : {QStringLiteral("WebYekan"), QStringLiteral("Nazanin"),
                                QStringLiteral("2--TrafficBold"), QStringLiteral("Sans Serif")}) {
        for (const int size : {8, 9, 10, 11, 12, 14, 15, 18, 24, 32}) {
            SCOPED_TRACE(name.toStdString() + " " + std::to_string(size));
            // "Sans Serif" is built as a plain QFont rather than through Fonts, so lineInk is also
            // checked on a family outside the shop's list.
            const QFont font = name == "Sans Serif" ? QFont(name, size) : Fonts::font(name, size);
            const platform::TextMetrics::LineInk ink = platform::TextMetrics::lineInk(font);
            for (const QString &text : {QStringLiteral("Agjpy"), QStringLiteral("آلگپژی۱۲")}) {
                // tightBoundingRect is measured from the baseline, with top negative above it. So
                // the ink holds the text when ink.top is no lower and ink.bottom is no higher than
                // the measured box.
                const QRectF measured = QFontMetricsF(font).tightBoundingRect(text);
                EXPECT_LE(ink.top, measured.top());
                EXPECT_GE(ink.bottom, measured.bottom());
            }
        }
    }
}

TEST(Fonts, TheInkOfALineSizedInPixelsIsThatOfItsOwnSize)
{
    // Largest first: the ink of one size is never that of another.
    for (const int pixels : {48, 11, 30}) {
        SCOPED_TRACE(pixels);
        QFont font = Fonts::font(QStringLiteral("WebYekan"), 12);
        font.setPixelSize(pixels);
        const platform::TextMetrics::LineInk ink = platform::TextMetrics::lineInk(font);
        const QFontMetricsF metrics(font);
        const QRectF latin = metrics.tightBoundingRect(QStringLiteral("Agjpy"));
        const QRectF persian = metrics.tightBoundingRect(QStringLiteral("آلگپژی۱۲"));
        // Beyond holding the text, the ink must stay within 2 pixels of the combined Latin and
        // Persian bounds, so a stale extent from an earlier size would fail.
        EXPECT_NEAR(ink.top, std::min(latin.top(), persian.top()), 2);
        EXPECT_NEAR(ink.bottom, std::max(latin.bottom(), persian.bottom()), 2);
    }
}
