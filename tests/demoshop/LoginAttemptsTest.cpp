// Failed logins counted per client, forgotten once they are old.
#include <demoshop/LoginAttempts.h>

#include <gtest/gtest.h>

using demoshop::LoginAttempts;

TEST(LoginAttempts, AClientIsRefusedAfterTooManyFailuresUntilTheyAreOld)
{
    LoginAttempts attempts;
    const auto start = LoginAttempts::Clock::now();
    for (std::size_t i = 0; i < LoginAttempts::MaxFailures; ++i) {
        EXPECT_TRUE(attempts.allows("10.0.0.1", start)) << i;
        attempts.failed("10.0.0.1", start);
    }
    EXPECT_FALSE(attempts.allows("10.0.0.1", start));
    EXPECT_TRUE(attempts.allows("10.0.0.2", start)) << "another client is not affected";
    EXPECT_FALSE(attempts.allows("10.0.0.1", start + LoginAttempts::Window / 2));
    EXPECT_TRUE(attempts.allows("10.0.0.1", start + LoginAttempts::Window));
}

TEST(LoginAttempts, OnlyFailuresCount)
{
    LoginAttempts attempts;
    const auto start = LoginAttempts::Clock::now();
    for (std::size_t i = 0; i + 1 < LoginAttempts::MaxFailures; ++i)
        attempts.failed("10.0.0.1", start);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(attempts.allows("10.0.0.1", start)) << "asking is no failure";
}
