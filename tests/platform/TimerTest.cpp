/*
 * Checks that timers fire only when the test clock is advanced, in order of their due times, and
 * never after being stopped or after a single shot's context is destroyed.
 */
#include <platform/Timer.h>

#include <gtest/gtest.h>

TEST(Timer, TestClockFiresTimersInOrderOnlyWhenAdvanced)
{
    platform::TestClock clock;
    QObject context;
    std::vector<int> fired;
    platform::Timer repeating;
    repeating.onTimeout = [&] { fired.push_back(1000); };
    repeating.start(1000, true);
    platform::Timer::singleShot(1500, &context, [&] { fired.push_back(1500); });

    clock.advance(999);
    EXPECT_TRUE(fired.empty());
    // The total reaches 3000 ms, so the repeating timer is due at 1000, 2000 and 3000 and the
    // single shot at 1500, giving the order 1000, 1500, 1000, 1000.
    clock.advance(2001);
    EXPECT_EQ(fired, (std::vector<int>{1000, 1500, 1000, 1000}));
    repeating.stop();
    clock.advance(5000);
    EXPECT_EQ(fired.size(), 4u);
}

TEST(Timer, ASingleShotWhoseContextIsGoneNeverRuns)
{
    platform::TestClock clock;
    bool ran = false;
    {
        QObject context;
        platform::Timer::singleShot(10, &context, [&] { ran = true; });
    }
    clock.advance(100);
    EXPECT_FALSE(ran);
}
