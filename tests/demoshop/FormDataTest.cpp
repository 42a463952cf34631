/*
 * Checks the form decoder against a table of bodies and the exact items each must give, in order,
 * then the lookups on a parsed body, and last the path decoder's two ways of treating "+".
 */
#include <demoshop/FormData.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using demoshop::FormData;

namespace {

// One body and the items it must decode to, compared as a whole, so both order and duplicates
// count.
struct DecodeCase
{
    std::string text;
    std::vector<FormData::Item> items;
};

} // namespace

TEST(FormData, DecodesLikePhp)
{
    // Rules the table pins down: a key without "=" gets an empty value, a pair with an empty key
    // is dropped, broken escapes stay as written, keys are decoded too, and "." or a blank in a
    // key becomes "_" while a leading blank is dropped ("+e" gives "e").
    const std::vector<DecodeCase> cases = {
        {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
        {"GET_setting", {{"GET_setting", ""}}},
        {"velmora_product_all&count=10", {{"velmora_product_all", ""}, {"count", "10"}}},
        {"a=1+2", {{"a", "1 2"}}},
        {"a=%2B%20%3d", {{"a", "+ ="}}},
        {"w=%D8%B3%D9%84%D8%A7%D9%85", {{"w", "سلام"}}},
        {"a=%zz%4&b=100%", {{"a", "%zz%4"}, {"b", "100%"}}},
        {"&&a=1&", {{"a", "1"}}},
        {"=x&b", {{"b", ""}}},
        {"a=b=c", {{"a", "b=c"}}},
        {"a.b=1&c+d=2&+e=3", {{"a_b", "1"}, {"c_d", "2"}, {"e", "3"}}},
        {"%41=1", {{"A", "1"}}},
        {"a=1&a=2", {{"a", "1"}, {"a", "2"}}},
        // A raw JSON body: PHP reads it as form data too, so "+" becomes a blank.
        {"in={\"name\":\"a+b\",\"n\":1}", {{"in", "{\"name\":\"a b\",\"n\":1}"}}},
        {"", {}},
    };
    for (const DecodeCase &c : cases)
        EXPECT_EQ(FormData::parse(c.text).items(), c.items) << "text: " << c.text;
}

// A repeated key keeps each pair in the items, but value() answers the last one while firstKey()
// follows the order of the text; an absent key reads as an empty string.
TEST(FormData, LastValueOfARepeatedKeyWins)
{
    const FormData data = FormData::parse("page=1&count=10&page=2");
    EXPECT_EQ(data.value("page"), "2");
    EXPECT_EQ(data.firstKey(), "page");
    EXPECT_FALSE(data.has("sort"));
    EXPECT_EQ(data.value("sort"), "");
}

TEST(FormData, PathDecodingKeepsPlus)
{
    // With false, "+" stays a plus and the unfinished "%2" at the end is kept as it is; with true,
    // "+" becomes a blank.
    EXPECT_EQ(demoshop::percentDecode("/a+b%20c%2", false), "/a+b c%2");
    EXPECT_EQ(demoshop::percentDecode("/a+b", true), "/a b");
}
