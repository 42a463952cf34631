/*
 * Checks that a glyph BarButtonItem runs its action on tap only while enabled: three taps with the
 * middle one disabled give two runs.
 */
#include <platform/BarButtonItem.h>

#include <gtest/gtest.h>

using namespace platform;

TEST(BarButtonItem, TapRunsTheActionOnlyWhileEnabled)
{
    int taps = 0;
    BarButtonItem item(QStringLiteral("\uf07a"), QFont(QStringLiteral("FontAwesome"), 24),
                       [&] { ++taps; });
    EXPECT_EQ(item.kind(), BarButtonItem::Kind::Glyph);

    item.tap();
    item.setEnabled(false);
    item.tap();
    item.setEnabled(true);
    item.tap();

    EXPECT_EQ(taps, 2);
}
