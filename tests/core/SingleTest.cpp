// The one single-instance holder: made on first use, listed ones released together newest first,
// unlisted ones left to their owner.
#include <gtest/gtest.h>

#include <string>

#include "core/Single.h"

namespace {
std::string g_log;

struct First : core::Single<First> {
    ~First() { g_log += "first;"; }
    int value = 0;
};
struct Second : core::Single<Second> {
    ~Second() { g_log += "second;"; }
};
// Touches First while it goes, as a manager that unhooks from another would.
struct Late : core::Single<Late> {
    ~Late() {
        First::I().value = 7;
        g_log += "late;";
    }
};
struct PerLaunch : core::Single<PerLaunch, false> {
    ~PerLaunch() { g_log += "launch;"; }
};

struct SingleHolder : ::testing::Test {
    void SetUp() override { g_log.clear(); }
    void TearDown() override {
        core::Singletons::releaseAll();
        PerLaunch::release();
    }
};
}  // namespace

TEST_F(SingleHolder, MadeOnFirstUseAndTheSameAfterwards) {
    EXPECT_FALSE(First::exists());
    EXPECT_EQ(First::peek(), nullptr) << "peek does not make one";
    First::I().value = 3;
    EXPECT_TRUE(First::exists());
    EXPECT_EQ(&First::I(), First::peek().get());
    EXPECT_EQ(First::I().value, 3);
}

TEST_F(SingleHolder, ReleaseAllGoesNewestFirstAndAgainForWhatAReleaseRemade) {
    Late::I();
    First::I();
    Second::I();
    core::Singletons::releaseAll();
    // Late went after First and made it again, so a second round released the new one.
    EXPECT_EQ(g_log, "second;first;late;first;");
    EXPECT_FALSE(First::exists() || Second::exists() || Late::exists());
}

TEST_F(SingleHolder, UnlistedInstancesStayUntilTheirOwnerReleasesThem) {
    PerLaunch::I();
    First::I();
    core::Singletons::releaseAll();
    EXPECT_EQ(g_log, "first;");
    EXPECT_TRUE(PerLaunch::exists());
    PerLaunch::release();
    EXPECT_EQ(g_log, "first;launch;");
    EXPECT_FALSE(PerLaunch::exists());
}

TEST_F(SingleHolder, AHolderOfAReleasedInstanceKeepsItAliveButTheSlotIsEmpty) {
    auto kept = First::peek();
    EXPECT_EQ(kept, nullptr);
    First::I().value = 5;
    kept = First::peek();
    First::release();
    EXPECT_FALSE(First::exists());
    EXPECT_EQ(g_log, "");
    EXPECT_EQ(kept->value, 5);
    kept.reset();
    EXPECT_EQ(g_log, "first;");
    EXPECT_EQ(First::I().value, 0) << "the next use makes a fresh one";
}
