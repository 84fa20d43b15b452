// Exact values: lowest terms, the sign on the numerator, the four operations, and no value where
// an operation has none or would not fit.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "games/numbrel/vo/Fraction.h"

using numbrel::Fraction;

namespace {

// The 64-bit range is lopsided: kMin is -2^63, while kMax is 2^63 - 1, so negating kMin does not
// fit.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

TEST(Fraction, IsKeptInLowestTermsWithAPositiveDenominator) {
    struct Case {
        std::int64_t n, d;
        std::string shown;
    } cases[] = {{8, 3, "8/3"}, {6, 3, "2"}, {-3, 6, "-1/2"}, {3, -6, "-1/2"}, {-4, -8, "1/2"},
                 {0, -5, "0"},  {24, 1, "24"}, {kMax, kMax, "1"}};
    // The ASSERT stops the test before an empty result is dereferenced. The denominator is checked
    // apart from the text because a whole value prints without one, as 6/3 does with "2".
    for (auto& c : cases) {
        auto f = Fraction::of(c.n, c.d);
        ASSERT_TRUE(f) << c.n << "/" << c.d;
        EXPECT_EQ(f->toString(), c.shown) << c.n << "/" << c.d;
        EXPECT_GT(f->den(), 0);
    }
    EXPECT_FALSE(Fraction::of(1, 0));
    EXPECT_FALSE(Fraction::of(kMin, 1));  // no positive counterpart to negate into
}

TEST(Fraction, TheFourOperationsAreExact) {
    // Dereferences unchecked, so pass only pairs that of() accepts, never a zero denominator.
    auto q = [](std::int64_t n, std::int64_t d) { return *Fraction::of(n, d); };
    struct Case {
        const char* what;
        // Holds the last step's result still optional, for the loop to check; inner steps are
        // dereferenced while the table is built and must have a value.
        std::optional<Fraction> got;
        std::string want;
    } cases[] = {
        {"8 / 3", Fraction(8).dividedBy(3), "8/3"},
        {"3 - 8", Fraction(3).minus(8), "-5"},
        {"(1 - 4) / 6", Fraction(1).minus(4)->dividedBy(6), "-1/2"},
        {"6 / 3", Fraction(6).dividedBy(3), "2"},
        {"8 / 3 * 9", Fraction(8).dividedBy(3)->times(9), "24"},
        {"1/3 + 1/6", q(1, 3).plus(q(1, 6)), "1/2"},
        {"1/2 - 1/2", q(1, 2).minus(q(1, 2)), "0"},
        {"-1/2 * -4", q(-1, 2).times(-4), "2"},
        {"3 / -1/4", Fraction(3).dividedBy(q(-1, 4)), "-12"},
        {"0 / 7", Fraction(0).dividedBy(7), "0"},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(c.got) << c.what;
        EXPECT_EQ(c.got->toString(), c.want) << c.what;
    }
    // 24 reached through fractions is 24, with nothing rounded: 8 / (3 - 8/3) is 8 / (1/3).
    EXPECT_EQ(Fraction(8).dividedBy(*Fraction(3).minus(q(8, 3))), std::optional<Fraction>(Fraction(24)));
}

TEST(Fraction, NoValueForDivisionByZeroOrOverflow) {
    EXPECT_FALSE(Fraction(5).dividedBy(0));
    EXPECT_FALSE(Fraction(0).dividedBy(0));
    EXPECT_FALSE(Fraction(kMax).plus(1));
    // -kMax is kMin + 1, so taking away 2 lands one below kMin.
    EXPECT_FALSE(Fraction(-kMax).minus(2));
    // kMax / 2 + 1 is 2^62, and doubled it is 2^63, one past kMax.
    EXPECT_FALSE(Fraction(kMax / 2 + 1).times(2));
    // Neighbouring denominators share no factor, so the sum cannot be reduced and needs a
    // denominator near 2^126.
    EXPECT_FALSE(Fraction::of(1, kMax)->plus(*Fraction::of(1, kMax - 1)));
    // Dividing by 1/2 doubles kMax.
    EXPECT_FALSE(Fraction(kMax).dividedBy(*Fraction::of(1, 2)));
    // Near the limits, but fitting after reduction.
    EXPECT_EQ(Fraction(kMax).times(*Fraction::of(1, kMax)), std::optional<Fraction>(Fraction(1)));
    EXPECT_EQ(Fraction(kMax).minus(kMax), std::optional<Fraction>(Fraction(0)));
}

}  // namespace
