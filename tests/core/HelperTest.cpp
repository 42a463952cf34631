#include <core/Helper.h>

#include <QColor>
#include <QCryptographicHash>

#include <gtest/gtest.h>

TEST(Helper, Md5GivesLowerCaseHexOfTheUtf8Bytes)
{
    EXPECT_EQ(Helper::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Helper::md5("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
    // The Persian word for "shop", as UTF-8 bytes d9 81 d8 b1 d9 88 d8 b4 da af d8 a7 d9 87.
    EXPECT_EQ(Helper::md5(QStringLiteral("فروشگاه")),
              QString::fromLatin1(
                  QCryptographicHash::hash(QByteArray::fromHex("d981d8b1d988d8b4daafd8a7d987"),
                                           QCryptographicHash::Md5)
                      .toHex()));
}

TEST(Helper, EncodeStringTo64GivesPaddedStandardBase64WithoutLineBreaks)
{
    EXPECT_EQ(Helper::encodeStringTo64("ali$pass"), "YWxpJHBhc3M=");
    EXPECT_EQ(Helper::encodeStringTo64(""), "");
    // "+" and "/" of the standard alphabet, and two padding characters.
    EXPECT_EQ(Helper::encodeStringTo64(QString::fromLatin1("\xfb\xff")), "w7vDvw==");
    EXPECT_EQ(Helper::encodeStringTo64(QStringLiteral("?>?")), "Pz4/");
    EXPECT_EQ(Helper::encodeStringTo64(QString(100, u'a')).contains(u'\n'), false);
}

TEST(Helper, GetColorReadsHexTextsAndGivesBlackForAnythingElse)
{
    EXPECT_EQ(Helper::getColor("#1a2B3c"), QColor(0x1a, 0x2b, 0x3c));
    EXPECT_EQ(Helper::getColor("#NULL"), QColor(0, 0, 0));
    EXPECT_EQ(Helper::getColor(""), QColor(0, 0, 0));
}
