/*
 * Tests the price text helpers: groupThousands puts commas in the whole part of a number, and
 * AppSetting's formatters use it and add the shop's unit.
 */
#include <core/AppSetting.h>
#include <core/PriceText.h>

#include <support/TestSupport.h>

#include <gtest/gtest.h>

TEST(PriceText, GroupsTheDigitsOfTheWholePartOnly)
{
    // The sign stays outside the grouping, as in -1,000. The decimal part is left as is, as in
    // 1,500.50. Empty or non-numeric text passes through unchanged.
    const std::pair<const char *, const char *> cases[] = {
        {"123", "123"},   {"1000", "1,000"},   {"1234567", "1,234,567"},
        {"-100", "-100"}, {"-1000", "-1,000"}, {"1500.50", "1,500.50"},
        {"", ""},         {"abc", "abc"},      {"9000000000000", "9,000,000,000,000"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(groupThousands(in), QString(out)) << in;
}

TEST(PriceText, PriceFormatorDropsZeroDecimalsAndQuotesAndAddsTheUnit)
{
    AppSetting apps;
    // The unit is read from the shop_setting entry whose key is DEFAULT_UNIT_APP, so it must be
    // stored before formatting.
    apps.UpdateSetting(R"({"shop_setting":[{"key":"DEFAULT_UNIT_APP","value":"تومان"}]})");
    // "150000.00" loses its all-zero decimals, gets grouped to 150,000 and is wrapped in the
    // Unicode left-to-right isolate marks U+2066 and U+2069.
    EXPECT_EQ(AppSetting::priceFormator("150000.00"), "\u2066150,000\u2069 تومان")
        << "the number isolated, to read in order in right-to-left text";
    // Surrounding quotes in the input are dropped before grouping.
    EXPECT_EQ(testsupport::plain(AppSetting::priceFormator("\"1000\"")), "1,000 تومان");
    EXPECT_EQ(apps.priceSeperatorInt(-100), "-100");
    EXPECT_EQ(apps.priceSeperatorInt(12'345'678'901LL), "12,345,678,901");
}
