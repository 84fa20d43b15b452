#include <gtest/gtest.h>

#include "LoginLockout.h"

using rankd::LoginLockout;

TEST(LoginLockout, AttemptsCountBeforeTheirResultIsKnown) {
    std::int64_t now = 1000;
    LoginLockout lockout(5, 60, 20, 60, [&] { return now; });
    // Five guesses in flight at once use up the account's allowance; the sixth is refused.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(lockout.tryAttempt(7, "10.0.0.1"));
    EXPECT_FALSE(lockout.tryAttempt(7, "10.0.0.1"));
    EXPECT_TRUE(lockout.tryAttempt(8, "10.0.0.1"));  // another account from the same address
    now += 60'000;
    EXPECT_TRUE(lockout.tryAttempt(7, "10.0.0.1"));
}

TEST(LoginLockout, ASuccessIsTakenBackFromTheAddressCount) {
    std::int64_t now = 1000;
    LoginLockout lockout(5, 60, 3, 60, [&] { return now; });
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(lockout.tryAttempt(7, "a"));  // the third locks "a"
    EXPECT_FALSE(lockout.tryAttempt(9, "a"));
    EXPECT_TRUE(lockout.tryAttempt(9, "b"));
    // The third attempt had the right password: it no longer counts, and it lifts the lock.
    lockout.succeeded(7, "a");
    EXPECT_TRUE(lockout.tryAttempt(9, "a"));
    EXPECT_FALSE(lockout.tryAttempt(7, "a"));
}
