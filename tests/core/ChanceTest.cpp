// The shared random draws on the runtime's seeded source.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Chance.h"
#include "runtime/Log.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"

namespace {
// Gives each test a runtime with the same seed, so the counts below come out alike on every run.
struct Draws : ::testing::Test {
    std::filesystem::path root;
    std::unique_ptr<rt::Runtime> runtime;
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("kv_core_chance_" + std::to_string(getpid()));
        rt::Runtime::Options o;
        o.seed = 11;
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        runtime = std::make_unique<rt::Runtime>(o);
    }
    void TearDown() override {
        runtime.reset();
        std::filesystem::remove_all(root);
    }
};
}  // namespace

TEST_F(Draws, ProbabilityAtItsEdgesAndAboutHalfInTheMiddle) {
    int half = 0;
    for (int i = 0; i < 2000; ++i) {
        EXPECT_FALSE(core::Chance::probability(0));
        EXPECT_FALSE(core::Chance::probability(-5));
        EXPECT_TRUE(core::Chance::probability(100));
        half += core::Chance::probability(50);
    }
    // 2000 even draws average 1000 with a standard deviation of about 22, so a margin of 150 is
    // nearly seven deviations.
    EXPECT_GT(half, 850);
    EXPECT_LT(half, 1150);
}

TEST_F(Draws, WeightedPickFollowsTheWeightsAndTakesTheLastWhenAllAreZero) {
    std::vector<int> counts(2);
    for (int i = 0; i < 4000; ++i) ++counts[core::Chance::getProbability(std::vector<std::string>{"1", "3"})];
    // Weights 1 and 3 share 4000 draws as about 1000 to 3000, a ratio of 3.
    EXPECT_NEAR(static_cast<double>(counts[1]) / counts[0], 3.0, 0.5);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(core::Chance::getProbability(std::vector<int>{0, 0}), 1);
    // No weights means no index to return, so callers have to check for -1 before using the
    // result.
    EXPECT_EQ(core::Chance::getProbability(std::vector<int>{}), -1);
    // The weights count as 0, 0 and 2, leaving index 2 as the only choice; the leading space does
    // not spoil the number.
    EXPECT_EQ(core::Chance::getProbability(std::vector<std::string>{"x", "0", " 2"}), 2) << "texts that are no number count 0";
}

TEST_F(Draws, WholeNumbersCoverBothEndsAndTheSeedRepeatsTheRun) {
    std::vector<int> seen(4);
    std::vector<double> run;
    for (int i = 0; i < 400; ++i) {
        double v = core::Chance::getRandom(1, 3, true);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        ASSERT_EQ(v, static_cast<int>(v));
        ++seen[static_cast<int>(v)];
        run.push_back(v);
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[3], 0);
    // Seeding again with the value from SetUp restarts the sequence. It matches run only because
    // nothing was drawn before the first loop.
    runtime->random().seed(11);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(core::Chance::getRandom(1, 3, true), run[i]);
}

// A plain TEST without the fixture, so no runtime exists to draw from.
TEST(DrawsWithoutRuntime, AreALoggedFault) {
    rt::Log::setQuiet(true);
    EXPECT_THROW(core::Chance::probability(50), std::logic_error);
    rt::Log::setQuiet(false);
}
