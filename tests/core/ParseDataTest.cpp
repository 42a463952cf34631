/*
 * Tests ParseData's two directions: toDic reads text into a JSON object or array, and dic2Json
 * writes a JSON value as indented or compact text. Input that toDic cannot read gives an undefined
 * value. A value that dic2Json cannot write gives an empty optional and one log entry.
 */
#include <core/ParseData.h>

#include <platform/Log.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

#include <gtest/gtest.h>

TEST(ParseData, ToDicGivesNoneForEverythingButAnObjectOrList)
{
    // Each case gets undefined: a sentinel text, empty and null strings, an empty optional, a bare
    // number as text or as a stored value, and cut-off JSON.
    ParseData parse;
    EXPECT_TRUE(parse.toDic(QString("N/A")).isUndefined());
    EXPECT_TRUE(parse.toDic(QString("")).isUndefined());
    EXPECT_TRUE(parse.toDic(QString()).isUndefined());
    EXPECT_TRUE(parse.toDic(std::optional<QString>()).isUndefined());
    EXPECT_TRUE(parse.toDic(QString("12")).isUndefined());
    EXPECT_TRUE(parse.toDic(QJsonValue(12)).isUndefined()); // a stored number, not a text
    EXPECT_TRUE(parse.toDic(QString("{\"a\":")).isUndefined());
    // An array is accepted as well as an object, and its mixed elements are kept.
    EXPECT_EQ(parse.toDic(QString("[1, \"x\"]")), QJsonValue(QJsonArray{1, "x"}));
    // A nested null survives parsing as a null QJsonValue rather than being dropped.
    EXPECT_EQ(parse.toDic(QString("{\"a\": {\"b\": null}}")).toObject().value("a").toObject(),
              (QJsonObject{{"b", QJsonValue()}}));
}

TEST(ParseData, Dic2JsonWritesIndentedOrCompactText)
{
    // The fixture covers non-ASCII text with escaped quotes, a nested array, a null, a false and a
    // total beyond 32 bits.
    const QJsonObject order{{"user", "علی \"ع\""},
                            {"items", QJsonArray{QJsonObject{{"id", 5}, {"qty", 2}}}},
                            {"note", QJsonValue()},
                            {"paid", false},
                            {"total", 9'000'000'000LL}};
    const auto text = ParseData().dic2Json(order);
    ASSERT_TRUE(text.has_value());
    // Keys come out in sorted order, whatever order the literal used. Nesting is indented two
    // spaces, with " : " between key and value. 9000000000 is written as an exact integer.
    EXPECT_EQ(*text, QString::fromUtf8("{\n"
                                       "  \"items\" : [\n"
                                       "    {\n"
                                       "      \"id\" : 5,\n"
                                       "      \"qty\" : 2\n"
                                       "    }\n"
                                       "  ],\n"
                                       "  \"note\" : null,\n"
                                       "  \"paid\" : false,\n"
                                       "  \"total\" : 9000000000,\n"
                                       "  \"user\" : \"علی \\\"ع\\\"\"\n"
                                       "}"));
    // What it writes reads back to the same value.
    EXPECT_EQ(ParseData().toDic(*text), QJsonValue(order));

    // Compact output has no whitespace and the same sorted key order.
    const auto compact = ParseData().dic2Json(order, ParseData::JsonFormat::Compact);
    ASSERT_TRUE(compact.has_value());
    EXPECT_EQ(*compact,
              QString::fromUtf8(R"({"items":[{"id":5,"qty":2}],"note":null,)"
                                R"("paid":false,"total":9000000000,"user":"علی \"ع\""})"));
    // An empty array is written as [] in compact form.
    EXPECT_EQ(
        ParseData().dic2Json(QJsonObject{{"e", QJsonArray()}}, ParseData::JsonFormat::Compact),
        QStringLiteral(R"({"e":[]})"));
}

TEST(ParseData, Dic2JsonOfAValueJsonCannotExpressLogsAndGivesNone)
{
    platform::LogRecorder log;
    // JSON has no way to write NaN, and a bare string is neither an object nor an array, so both
    // writes fail.
    EXPECT_FALSE(ParseData().dic2Json(QJsonArray{std::nan("")}).has_value());
    EXPECT_FALSE(ParseData().dic2Json(QJsonValue("just a text")).has_value());
    // Each failure adds exactly one log entry, and only the first entry's prefix is checked.
    ASSERT_EQ(log.entries().size(), 2u);
    EXPECT_TRUE(log.entries()[0].text.startsWith("Got an error: "));
}
