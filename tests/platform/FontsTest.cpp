#include <platform/Fonts.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using platform::Fonts;

TEST(Fonts, EveryShopFontNameDrawsWithAnInstalledPersianFace)
{
    Fonts::install();
    const QStringList names = Fonts::shopFontNames();
    EXPECT_EQ(names, QStringList({"IRANSansMobileFaNum-Light", "WebYekan", "web yekan", "BYekan+",
                                  "BKoodakBold", "2--TrafficBold", "Nazanin"}));
    const QStringList installed = QFontDatabase::families();
    for (const QString &name : names) {
        const QStringList faces = Fonts::substitutes(name);
        ASSERT_FALSE(faces.isEmpty()) << name.toStdString();
        // The first face is the one meant; the packages of the bootstrap script carry it.
        ASSERT_TRUE(installed.contains(faces.first())) << faces.first().toStdString();
        const QFont font = Fonts::font(name, 13);
        EXPECT_EQ(font.family(), name);
        EXPECT_EQ(font.pointSize(), 13);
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
