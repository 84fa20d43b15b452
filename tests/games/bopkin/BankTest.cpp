// The question bank: the parser's records, the shipped bank, and the order questions come in.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "games/bopkin/GameSingleton.h"
#include "gamebase/utils/MyMaths.h"

using bopkin::GameSingleton;
using Words = std::vector<std::string>;

namespace {

// One bank text and the idioms expected from it, in order. PrintTo makes a failure show the case's
// name instead of the raw text, which may hold broken bytes.
struct ParseCase {
    const char* name;
    std::string text;
    Words words;
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, KeepsOnlyFourCharacterIdioms) {
    EXPECT_EQ(GameSingleton::parseWords(GetParam().text), GetParam().words);
}

// Records are cut at each "[1]", and the idiom ends at a tab followed by a backslash and the
// letter n, not a real line break. Without that separator the whole record is the idiom: 井底之蛙 has
// four characters and stays, 井底之蛙说明 has six and is dropped. Unfit records are skipped without an
// error, and the records after them are still read.
INSTANTIATE_TEST_SUITE_P(
    Records, Parse,
    ::testing::Values(
        ParseCase{"MarkerIdiomSeparatorExplanation", "[1]一心一意\t\\n心思专一。", {"一心一意"}},
        ParseCase{"TextBeforeTheFirstMarkerIsARecord", "画龙点睛\t\\n点出要害。[1]守株待兔", {"画龙点睛", "守株待兔"}},
        ParseCase{"ThreeAndFiveCharactersAreSkipped", "[1]一二三\t\\nx[1]一二三四五\t\\ny[1]对牛弹琴\t\\nz",
                  {"对牛弹琴"}},
        ParseCase{"MissingSeparatorTakesTheWholeRecord", "[1]井底之蛙\n[1]井底之蛙说明", {"井底之蛙"}},
        ParseCase{"BlankLinesAndSpacesAreTrimmed", "\n\n[1]  亡羊补牢 \t\\n晚了也有用\n\n\n[1]\n\n[1] \f", {"亡羊补牢"}},
        ParseCase{"WindowsLineEnds", "题库\r\n[1]自相矛盾\t\\n前后抵触。\r\n[1]刻舟求剑\r\n", {"自相矛盾", "刻舟求剑"}},
        ParseCase{"ByteOrderMarkIsNotPartOfTheFirstRecord", "\xEF\xBB\xBF杯弓蛇影\t\\n疑神疑鬼[1]掩耳盗铃",
                  {"杯弓蛇影", "掩耳盗铃"}},
        ParseCase{"WideSpacesAreTrimmed", "[1]\xE3\x80\x80拔苗助长\xC2\xA0\t\\n急于求成", {"拔苗助长"}},
        ParseCase{"ASeparatorFirstLeavesNoIdiom", "[1]\t\\n画蛇添足", {}},
        ParseCase{"BrokenBytesAreSkipped", "[1]\xE4\xB8\t\\n[1]\xFF\xFE\xFD\xFC[1]\xE4[1]守株待兔", {"守株待兔"}},
        ParseCase{"ControlCharactersAreSkipped", "[1]一心\x01一意[1]一\x7F心一[1]对牛\xC2\x85弹琴[1]画龙点睛\t\\n说明\x01",
                  {"画龙点睛"}},
        ParseCase{"EmptyText", "", {}},
        ParseCase{"FileOrderIsKept", "[1]丁丁丁丁[1]甲甲甲甲[1]乙乙乙乙", {"丁丁丁丁", "甲甲甲甲", "乙乙乙乙"}}),
    [](const auto& p) { return std::string(p.param.name); });

// In the second text, 0xE6 announces a character of three bytes but only one more follows.
TEST(Chars, SplitsUtf8IntoCharacters) {
    EXPECT_EQ(GameSingleton::chars("a成语b"), (Words{"a", "成", "语", "b"}));
    EXPECT_EQ(GameSingleton::chars("\xE6\x88"), (Words{"\xE6", "\x88"}));  // cut short: each byte alone
}

// Binary mode keeps the line ends as they are in the file. A file that cannot be opened gives
// empty text, which the caller must check for.
std::string slurp(const char* path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Every record of the shipped bank is an idiom of four characters, explained, and listed once.
TEST(ShippedBank, FourCharacterIdiomsOnceEachWithAnExplanation) {
    const std::string text = slurp(KV_BOPKIN_BANK);
    ASSERT_FALSE(text.empty());
    const auto words = GameSingleton::parseWords(text);
    EXPECT_GE(words.size(), 300u);
    std::set<std::string> seen;
    size_t records = 0, pos = text.find("[1]");
    while (pos != std::string::npos) {
        size_t next = text.find("[1]", pos + 3);
        // Skips the three bytes of the marker: with markers at 0 and 20, the record is the 17
        // bytes from 3. The last record runs to the end of the text.
        std::string rec = text.substr(pos + 3, next == std::string::npos ? std::string::npos : next - pos - 3);
        ++records;
        size_t sep = rec.find("\t\\n");
        ASSERT_NE(sep, std::string::npos) << rec;
        // The separator is three bytes long: tab, backslash, n.
        std::string word = rec.substr(0, sep), why = rec.substr(sep + 3);
        EXPECT_EQ(GameSingleton::chars(word).size(), 4u) << word;
        while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == ' ')) why.pop_back();
        EXPECT_GE(GameSingleton::chars(why).size(), 4u) << word << " has no explanation";
        EXPECT_TRUE(seen.insert(word).second) << word << " is listed twice";
        // Common Chinese characters take three bytes or more in UTF-8, so a shorter one is a Latin
        // letter, a digit or the like.
        for (auto& c : GameSingleton::chars(word)) EXPECT_GE(c.size(), 3u) << word << " holds a non-CJK character";
        pos = next;
    }
    // The parser drops unfit records silently, so equal counts show that it kept as many as the
    // markers announce.
    EXPECT_EQ(records, words.size());
}

class Questions : public ::testing::Test {
protected:
    void SetUp() override { gamebase::MyMaths::seed(7); }
    // The word list and the position in it live in the singleton, so dropping it gives the next
    // test a fresh start.
    void TearDown() override { GameSingleton::destory(); }
};

TEST_F(Questions, BlanksAreTwoDifferentPositions) {
    auto gs = GameSingleton::I();
    gs->wordList = {"一心一意"};
    std::set<std::vector<int>> pairs;
    for (int i = 0; i < 200; ++i) {
        // The bank holds a single idiom, so this also draws far past its end.
        auto q = gs->question();
        EXPECT_EQ(q.word, "一心一意");
        ASSERT_EQ(q.empty.size(), 2u);
        EXPECT_NE(q.empty[0], q.empty[1]);
        for (int p : q.empty) EXPECT_TRUE(p >= 0 && p <= 3);
        pairs.insert(q.empty);
    }
    // There are 4 * 3 = 12 pairs because order counts: {0, 2} and {2, 0} are separate entries.
    EXPECT_EQ(pairs.size(), 12u);  // every ordered pair of positions turns up
}

TEST_F(Questions, AfterTheLastIdiomTheBankIsReshuffledAndGoesOn) {
    auto gs = GameSingleton::I();
    const Words bank = {"甲甲甲甲", "乙乙乙乙", "丙丙丙丙", "丁丁丁丁", "戊戊戊戊"};
    gs->wordList = bank;
    gs->resetQuestion();
    std::multiset<std::string> round1, round2;
    for (size_t i = 0; i < bank.size(); ++i) round1.insert(gs->question().word);
    // Still 5 after the last idiom: the reshuffle waits for the next question. That call starts a
    // new pass, so the second round ends at 5 again, not 10.
    EXPECT_EQ(gs->wordStep(), 5);
    for (size_t i = 0; i < bank.size(); ++i) round2.insert(gs->question().word);
    EXPECT_EQ(gs->wordStep(), 5);
    const std::multiset<std::string> all(bank.begin(), bank.end());
    EXPECT_EQ(round1, all);  // each idiom once per pass
    EXPECT_EQ(round2, all);
}

// Nothing is thrown for an empty bank; the caller recognises it by the empty word and must not
// expect two blanks.
TEST_F(Questions, AnEmptyBankGivesNoQuestion) {
    auto q = GameSingleton::I()->question();
    EXPECT_TRUE(q.word.empty());
    EXPECT_TRUE(q.empty.empty());
}

}  // namespace
