/*
 * Runs the client's nickname, user name and password checks over tables of inputs and expected
 * verdicts, each a static call on RankLib that needs no server or set-up. The tables sit at the
 * edges of the rules, with the longest accepted input near the shortest refused one. A failed row
 * prints its input and does not stop the loop, so one run reports each wrong row.
 */
#include <gtest/gtest.h>

#include "rank/protocol/RankLib.h"

using rank::RankLib;

namespace {
// Appends whole strings, so n counts copies and not bytes: seven copies of 汉 take 21 bytes. Zero
// or less gives an empty string.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}
}  // namespace

TEST(RankChecks, Nickname) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"abcdefghijklmnop", false},  // 16 letters up to "p"
        {"abcdefghijklmno", true},
        {repeat("p", 15), true},
        {repeat("p", 16), false},
        {repeat("汉", 7), true},   // weight 14
        {repeat("汉", 8), false},  // weight 16
        {repeat("z", 8), false},   // q..z weigh 2
        {repeat("z", 7), true},
        {repeat("q", 7) + "a", true},  // 15
        {"", true},
        {"Tom 1", false},
        {"Tom-1", false},
        {"Tom_1", false},
        {"ABCXYZ09", true},
        {"\xe4\xb8\x80", true},      // U+4E00
        {"\xe9\xbe\xa5", true},      // U+9FA5
        {"\xe9\xbe\xa6", false},     // U+9FA6
        {"\xe3\x80\x82", false},     // ideographic full stop
        {"\xc3\xa9", false},         // é
        {"\xe4\xb8", false},         // cut sequence
        {"\xc1\xa1", false},         // overlong "a"
    };
    for (const auto& c : cases) EXPECT_EQ(RankLib::checkName(c.name), c.ok) << c.name;
}

// The weight may exceed the given limit by one. "ab" weighs 2 and passes limit 1; ten 汉 weigh 20
// and pass limit 19; eleven weigh 22 and fail limit 20, which allows 21.
TEST(RankChecks, NicknameLimitIsMaxPlusOne) {
    EXPECT_TRUE(RankLib::checkName("ab", 1));
    EXPECT_FALSE(RankLib::checkName("abc", 1));
    EXPECT_TRUE(RankLib::checkName(repeat("汉", 10), 19));
    EXPECT_FALSE(RankLib::checkName(repeat("汉", 11), 20));
}

TEST(RankChecks, UserName) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"mia.li@example.com", true},
        {"a_b-c@mail.example.org", true},
        {"mia@example", false},       // no dot after "@"
        {"mia@example.", false},
        {"mia@.com", false},
        {".mia@example.com", false},
        {"mia..li@example.com", false},
        {"mia@ex@ample.com", false},
        {"@example.com", false},
        {"mia example@example.com", false},
        {"mía@example.com", false},
        {"", false},
        {repeat("a", 88) + "@example.com", true},   // 100 characters
        {repeat("a", 89) + "@example.com", false},  // 101
    };
    for (const auto& c : cases) EXPECT_EQ(RankLib::checkUserName(c.name), c.ok) << c.name;
}

TEST(RankChecks, Password) {
    struct Case {
        std::string pw;
        bool ok;
    };
    // Lengths 4 to 20 pass. 密码密码 is four characters or twelve bytes, in range either way, so it is
    // refused for its characters and not its length.
    const Case cases[] = {
        {"abc", false}, {"abcd", true}, {"Ab12", true}, {repeat("a", 20), true}, {repeat("a", 21), false},
        {"abc!", false}, {"ab cd", false}, {"", false}, {"密码密码", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RankLib::checkPassworld(c.pw), c.ok) << c.pw;
}
