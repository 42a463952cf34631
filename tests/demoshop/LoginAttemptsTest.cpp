// Failed logins counted per client, forgotten once they are old.
#include <demoshop/LoginAttempts.h>

#include <gtest/gtest.h>

using demoshop::LoginAttempts;

// MaxFailures failures are each let through; the next check is refused for that client only, still
// refused half a Window later, and allowed again exactly one Window after the failures.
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

// One failure short of the limit, checking with allows() any number of times never adds a failure.
TEST(LoginAttempts, OnlyFailuresCount)
{
    LoginAttempts attempts;
    const auto start = LoginAttempts::Clock::now();
    for (std::size_t i = 0; i + 1 < LoginAttempts::MaxFailures; ++i)
        attempts.failed("10.0.0.1", start);
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(attempts.allows("10.0.0.1", start)) << "asking is no failure";
}

// begin() counts a login as pending, so MaxFailures unfinished logins already block both begin()
// and allows().
TEST(LoginAttempts, LoginsCheckedAtTheSameTimeCountBeforeTheirChecksEnd)
{
    LoginAttempts attempts;
    const auto start = LoginAttempts::Clock::now();
    for (std::size_t i = 0; i < LoginAttempts::MaxFailures; ++i)
        EXPECT_TRUE(attempts.begin("10.0.0.1", start)) << i;
    EXPECT_FALSE(attempts.begin("10.0.0.1", start)) << "none of them has ended yet";
    EXPECT_FALSE(attempts.allows("10.0.0.1", start));

    // A success removes one pending login, so exactly one more begin() fits; a Window later the
    // old ones no longer count.
    attempts.succeeded("10.0.0.1", start);
    EXPECT_TRUE(attempts.allows("10.0.0.1", start)) << "a login that succeeded does not count";
    EXPECT_TRUE(attempts.begin("10.0.0.1", start));
    EXPECT_FALSE(attempts.begin("10.0.0.1", start));
    EXPECT_TRUE(attempts.begin("10.0.0.1", start + LoginAttempts::Window));
}
