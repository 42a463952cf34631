/*
 * Checks the look of ScreenToast: white 14-point text on 80%-opaque deep blue, shown for 2000 ms
 * unless a duration is passed.
 */
#include <core/ScreenToast.h>

#include <gtest/gtest.h>

TEST(ScreenToast, ShowsWhiteSystemTextAtFourteenOnTranslucentDeepBlueForTwoSeconds)
{
    platform::ToastRecorder toasts;
    ScreenToast::show(QStringLiteral("لطفا وارد شوید"));
    // The second call passes its own duration, which replaces the 2000 ms default.
    ScreenToast::show(QStringLiteral("x"), platform::Toast::LongMs);

    ASSERT_EQ(toasts.entries().size(), 2u);
    const platform::ToastEntry &toast = toasts.entries()[0];
    EXPECT_EQ(toast.text, QStringLiteral("لطفا وارد شوید"));
    EXPECT_EQ(toast.textColor, QColor(Qt::white));
    // The background is red 0, green 0.2, blue 0.5 at alpha 0.8.
    EXPECT_EQ(toast.backgroundColor, QColor::fromRgbF(0, 0.2f, 0.5f, 0.8f));
    EXPECT_EQ(toast.font.pointSize(), 14);
    EXPECT_EQ(toast.durationMs, 2000);
    EXPECT_EQ(toasts.entries()[1].durationMs, platform::Toast::LongMs);
}
