// The answer text written directly is byte for byte nlohmann::json's compact dump of the same
// values, for the names and scores players can produce and for broken ones.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "JsonText.h"

using nlohmann::json;

namespace {
std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
}  // namespace

TEST(JsonText, StringsMatchTheLibrarysDump) {
    const std::string cases[] = {
        "", "Ava", "\u5c0f\u660e", "\xF0\x9F\x98\x80 smile", "quote\" back\\slash", "tab\tnew\nline\r",
        std::string("nul\0x", 5), "\x1f\x7f", "cut \xE5\xB0", "lone \x80 byte", "overlong \xC0\xAF",
        "surrogate \xED\xA0\x80", "too high \xF4\x90\x80\x80", "\xFF\xFE", "end \xC3",
    };
    for (const auto& s : cases) {
        std::string out;
        rankd::JsonText::string(out, s);
        EXPECT_EQ(out, dumped(json(s))) << json(s).dump(-1, ' ', true, json::error_handler_t::replace);
    }
}

TEST(JsonText, ScoresAreIntegersWhenIntegralAndTheLibrarysDoublesOtherwise) {
    const struct {
        double score;
        json expected;
    } cases[] = {
        {0, 0}, {7, 7}, {-3, -3}, {1e15, std::int64_t(1000000000000000)}, {9007199254740991.0, std::int64_t(9007199254740991)},
        {2.5, 2.5}, {-0.125, -0.125}, {1e20, 1e20}, {0.1, 0.1},
    };
    for (const auto& c : cases) {
        std::string out;
        rankd::JsonText::score(out, c.score);
        EXPECT_EQ(out, dumped(c.expected)) << c.score;
    }
}

TEST(JsonText, AnEntryIsTheDumpOfItsObject) {
    std::string out;
    rankd::JsonText::entry(out, 42, "\u5c0f\u660e\"", 3, 12.5, true);
    json expected = {{"playerId", "42"}, {"isBreaking", true}, {"rank", 3}, {"playerName", "\u5c0f\u660e\""},
                     {"topScore", 12.5}};
    EXPECT_EQ(out, dumped(expected));
    EXPECT_EQ(json::parse(out), expected);
}
