#include <core/Json.h>

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonValue parseValue(const char *jsonText)
{
    // Wrapping the literal in brackets lets a bare scalar such as 345 or "abc" parse, since
    // fromJson accepts only an array or an object at the top level. A malformed literal gives an
    // empty array and so an undefined value.
    const auto doc = QJsonDocument::fromJson(QByteArray("[") + jsonText + "]");
    return doc.array().at(0);
}

struct Reading
{
    const char *json;
    const char *text;
    int integer;
    qint64 integer64;
    bool boolean;
    double real;
};

// Names each row in the test output by its JSON literal.
void PrintTo(const Reading &r, std::ostream *os)
{
    *os << r.json;
}

class JsonReaders : public ::testing::TestWithParam<Reading>
{
};

TEST_P(JsonReaders, ReadValuesTheWayShopTextsHaveAlwaysBeenRead)
{
    const Reading r = GetParam();
    const QJsonValue v = parseValue(r.json);
    EXPECT_EQ(json::toText(v), QString::fromUtf8(r.text)) << r.json;
    EXPECT_EQ(json::toInt(v), r.integer) << r.json;
    EXPECT_EQ(json::toInt64(v), r.integer64) << r.json;
    EXPECT_EQ(json::toBool(v), r.boolean) << r.json;
    EXPECT_DOUBLE_EQ(json::toDouble(v), r.real) << r.json;
}

// Texts give their leading number, so "12abc" is 12 and "2.9" is 2 as an integer. "yes" and "true"
// read as true, while "no", "abc" and "NULL" read as false. Integers clamp at their type's limits,
// so 9999999999 reads as 2147483647 for int. Numbers print in full, so 1e20 becomes twenty-one
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonReaders,
    ::testing::Values(
        Reading{R"("2")", "2", 2, 2, true, 2.0},
        Reading{R"("12abc")", "12abc", 12, 12, true, 12.0},
        Reading{R"("  -7 apples")", "  -7 apples", -7, -7, true, -7.0},
        Reading{R"("2.9")", "2.9", 2, 2, true, 2.9}, Reading{R"("true")", "true", 0, 0, true, 0.0},
        Reading{R"("yes")", "yes", 0, 0, true, 0.0}, Reading{R"("no")", "no", 0, 0, false, 0.0},
        Reading{R"("0")", "0", 0, 0, false, 0.0}, Reading{R"("")", "", 0, 0, false, 0.0},
        Reading{R"("abc")", "abc", 0, 0, false, 0.0},
        Reading{R"("NULL")", "NULL", 0, 0, false, 0.0},
        Reading{"345", "345", 345, 345, true, 345.0}, Reading{"2.75", "2.75", 2, 2, true, 2.75},
        Reading{"-0.5", "-0.5", 0, 0, true, -0.5}, Reading{"true", "1", 1, 1, true, 1.0},
        Reading{"false", "0", 0, 0, false, 0.0}, Reading{"null", "", 0, 0, false, 0.0},
        Reading{"[1,2]", "", 0, 0, false, 0.0}, Reading{R"({"a":1})", "", 0, 0, false, 0.0},
        Reading{R"("9999999999")", "9999999999", 2147483647, 9999999999LL, true, 9999999999.0},
        Reading{"9999999999", "9999999999", 2147483647, 9999999999LL, true, 9999999999.0},
        Reading{R"("-99999999999999999999")", "-99999999999999999999", -2147483647 - 1,
                std::numeric_limits<qint64>::min(), true, -99999999999999999999.0},
        Reading{"1e20", "100000000000000000000", 2147483647, std::numeric_limits<qint64>::max(),
                true, 1e20},
        Reading{"-1.5e19", "-15000000000000000000", -2147483647 - 1,
                std::numeric_limits<qint64>::min(), true, -1.5e19}));

TEST(JsonAccess, MembersOfWrongShapesAndIndexesOutOfBoundsAreUndefined)
{
    const QJsonValue list = parseValue(R"([{"id": 3}])");
    EXPECT_TRUE(json::member(list, "id").isUndefined());
    EXPECT_TRUE(json::at(list, 1).isUndefined());
    // A negative index is out of bounds too; it is not counted from the end.
    EXPECT_TRUE(json::at(list, -1).isUndefined());
    EXPECT_EQ(json::integer(json::at(list, 0), "id"), 3);
    EXPECT_TRUE(json::array(parseValue("7")).isEmpty());
    EXPECT_TRUE(json::object(list).isEmpty());
    EXPECT_EQ(json::text(QJsonValue(), "anything"), QString());
}

} // namespace
