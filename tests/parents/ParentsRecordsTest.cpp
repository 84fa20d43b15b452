// The parents' records: numbers in Chinese words, the check's questions, the parents' settings in
// the settings file, and the progress file with its bound, its damage handling and its export.
#include <gtest/gtest.h>

#include <set>

#include "ParentsFixture.h"
#include "shell/parents/ChineseNumber.h"
#include "shell/parents/ProgressLog.h"

using namespace shell;
using parentstest::at;

namespace {

TEST(ParentsNumbers, WordsAsAGrownUpReadsThem) {
    const std::pair<int, const char*> cases[] = {
        {0, "零"},          {7, "七"},          {10, "十"},           {14, "十四"},         {40, "四十"},
        {101, "一百零一"},   {110, "一百一十"},   {307, "三百零七"},     {999, "九百九十九"},   {1001, "一千零一"},
        {1010, "一千零一十"}, {2300, "二千三百"}, {9999, "九千九百九十九"},
    };
    for (auto [n, w] : cases) {
        EXPECT_EQ(ChineseNumber::words(n), w) << n;
        EXPECT_EQ(ChineseNumber::parse(w), n) << w;
    }
    // Every number reads back as itself.
    for (int n = 0; n <= 9999; ++n) ASSERT_EQ(ChineseNumber::parse(ChineseNumber::words(n)), n) << n;
    for (const char* bad : {"", "47", "十十", "一零", "百", "三百七", "零零", "一十四", "abc"})
        EXPECT_FALSE(ChineseNumber::parse(bad)) << bad;
}

class ParentsRecords : public parentstest::ParentsFixture {};

TEST_F(ParentsRecords, QuestionsAreNewEachTimeAndReadableFromTheirText) {
    startParents();
    std::set<std::string> texts;
    int products = 0, numbers = 0;
    for (int i = 0; i < 200; ++i) {
        const auto q = GateQuestion::make();
        ASSERT_EQ(GateQuestion::solve(q.text), q.answer) << q.text;
        // Never digits on screen: a child who cannot read the number words cannot answer.
        EXPECT_EQ(q.text.find_first_of("0123456789"), std::string::npos) << q.text;
        EXPECT_GE(q.answer, 36);
        EXPECT_LE(q.answer, 999);
        (q.text.find("乘以") != std::string::npos ? products : numbers)++;
        texts.insert(q.text);
    }
    EXPECT_GT(products, 50);
    EXPECT_GT(numbers, 50);
    EXPECT_GT(texts.size(), 150u);
    EXPECT_FALSE(GateQuestion::solve("请输入：47"));
    EXPECT_FALSE(GateQuestion::solve("十四加七等于多少？"));
}

TEST_F(ParentsRecords, ParentSwitchesKeepInTheSettingsFileAndDamageGivesDefaults) {
    boot();
    auto& s = core::UserSettings::I();
    s.set(core::UserSettings::Kind::Leaderboard, false);
    s.set(core::UserSettings::Kind::Promotion, false);
    s.setDailyLimit(30);
    s.setDailyLimit(20);  // not one of the choices: ignored
    s.setPlayDay({"2027-01-04", 123000, 15});
    s.load();
    EXPECT_FALSE(s.leaderboard());
    EXPECT_TRUE(s.houseAds());
    EXPECT_FALSE(s.promotion());
    EXPECT_EQ(s.dailyLimit(), 30);
    EXPECT_EQ(s.playDay(), (core::UserSettings::PlayDay{"2027-01-04", 123000, 15}));

    struct Case {
        const char* file;
        bool leaderboard;
        int limit;
        long long played;
    };
    const Case cases[] = {
        {"{not json", true, 0, 0},
        {R"({"leaderboard": "no", "dailyLimit": 45})", true, 45, 0},  // one wrong member falls back alone
        {R"({"dailyLimit": 20, "leaderboard": false})", false, 0, 0},
        {R"({"dailyLimit": 15, "playDay": {"day": "2027-01-04", "playedMs": -5, "extraMinutes": 0}})", true, 15, 0},
        {R"({"dailyLimit": 15, "playDay": {"day": "2027-01-04", "playedMs": 60000, "extraMinutes": 5}})", true, 15, 60000},
    };
    for (const auto& c : cases) {
        shelltest::spit(root / "storage" / core::UserSettings::FILE_NAME, c.file);
        s.load();
        EXPECT_EQ(s.leaderboard(), c.leaderboard) << c.file;
        EXPECT_EQ(s.dailyLimit(), c.limit) << c.file;
        EXPECT_EQ(s.playDay().playedMs, c.played) << c.file;
        EXPECT_TRUE(s.music()) << c.file;
    }
}

ProgressLog::Round round(std::time_t t, int game, int score, int seconds = 100, bool won = false, int level = 0) {
    ProgressLog::Round r;
    r.at = t;
    r.gameId = game;
    r.game = game == 3 ? "成语" : game == 1 ? "塔罗" : "抓抓乐";
    r.score = score;
    r.seconds = seconds;
    r.won = won;
    r.level = level;
    return r;
}

TEST_F(ParentsRecords, ProgressKeepsTheNewestRoundsWholeAndSumsOlderOnesPerDay) {
    boot();
    auto& log = ProgressLog::I();
    const std::time_t t0 = at("2026-10-01T08:00");
    log.clear();
    // Three rounds of one game, then one a minute of another: 3 more than the bound. Two too many
    // come from the file, the third with a new round.
    std::string file;
    auto make = [&](std::size_t i) {
        return round(t0 + static_cast<std::time_t>(i) * 60, i < 3 ? 3 : 1, static_cast<int>(i % 500), 90, i % 2 == 0);
    };
    for (std::size_t i = 0; i < ProgressLog::MAX_ROUNDS + 2; ++i) file += ProgressLog::lineOf(make(i)) + "\n";
    shelltest::spit(root / "storage" / ProgressLog::FILE_NAME, file);
    log.load();
    ASSERT_EQ(log.rounds().size(), ProgressLog::MAX_ROUNDS);
    ASSERT_EQ(log.days().size(), 1u);
    EXPECT_EQ(log.days()[0].rounds, 2);
    log.add(make(ProgressLog::MAX_ROUNDS + 2));
    ASSERT_EQ(log.rounds().size(), ProgressLog::MAX_ROUNDS);
    ASSERT_EQ(log.days().size(), 1u);
    const auto& d = log.days()[0];
    EXPECT_EQ(d.day, "2026-10-01");
    EXPECT_EQ(d.gameId, 3);
    EXPECT_EQ(d.rounds, 3);
    EXPECT_EQ(d.best, 2);
    EXPECT_EQ(d.wins, 2);
    EXPECT_EQ(d.seconds, 270);
    // The oldest kept round is the fourth one.
    EXPECT_EQ(log.rounds().front().at, t0 + 180);

    // Read back from the file: the same, day sums included; the first day's minutes count both.
    log.load();
    EXPECT_EQ(log.rounds().size(), ProgressLog::MAX_ROUNDS);
    ASSERT_EQ(log.days().size(), 1u);
    EXPECT_EQ(log.days()[0].rounds, 3);
    auto minutes = log.minutesPerDay(at("2026-10-01T23:00"), 2);
    ASSERT_EQ(minutes.size(), 2u);
    EXPECT_DOUBLE_EQ(minutes[0], 0);
    // 960 rounds of 90 s fall on the first day (08:00 to 23:59), 3 of them summed.
    EXPECT_DOUBLE_EQ(minutes[1], 960 * 90 / 60.0);
}

TEST_F(ParentsRecords, DamagedProgressLinesAreDroppedAndTheRestIsKept) {
    boot();
    const auto good = ProgressLog::lineOf(round(at("2027-01-04T10:00"), 3, 120, 100, true));
    shelltest::spit(root / "storage" / ProgressLog::FILE_NAME,
                    "day,2027-01-01,1,塔罗,4,300,1,480\n" + good + "\n" +
                        "round,2027-13-04 10:00:00,3,成语,1,1,0,won\n"  // no such month
                        "round,2027-01-04 10:00:00,3,成语,x,1,0,won\n"
                        "round,2027-01-04 10:00:00,3,成语,5,1,0,maybe\n"
                        "day,2027-01-02,1,塔罗,2,300,3,480\n"  // more wins than rounds
                        "\xff\xfe garbage\n");
    auto& log = ProgressLog::I();
    log.load();
    ASSERT_EQ(log.rounds().size(), 1u);
    EXPECT_EQ(log.rounds()[0].score, 120);
    EXPECT_TRUE(log.rounds()[0].won);
    ASSERT_EQ(log.days().size(), 1u);
    EXPECT_EQ(log.days()[0].best, 300);
    EXPECT_TRUE(loggedPrefix("progress: dropped 5 unreadable line(s)"));
}

TEST_F(ParentsRecords, ThisWeekStartsOnMondayAndTheExportNamesItsFile) {
    boot();
    auto& log = ProgressLog::I();
    log.clear();
    log.add(round(at("2027-01-03T20:00"), 3, 50));           // Sunday: last week
    log.add(round(at("2027-01-04T09:30"), 3, 80, 100, true)); // Monday
    log.add(round(at("2027-01-06T18:10"), 1, 400, 120, false, 3));
    const auto week = log.roundsThisWeek(at("2027-01-07T12:00"));
    ASSERT_EQ(week.size(), 2u);
    EXPECT_EQ(week[0].score, 80);

    auto name = log.exportCsv(at("2027-01-07T12:34"));
    ASSERT_TRUE(name);
    EXPECT_EQ(*name, "kelvanto-progress-20270107-123400.csv");
    const std::string csv = shelltest::slurp(root / "documents" / *name);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF日期时间,游戏,得分,时长（秒）,关卡,结果,局数\n", 0), 0u);
    EXPECT_NE(csv.find("2027-01-06 18:10:00,塔罗,400,120,3,输,1\n"), std::string::npos);
    EXPECT_NE(csv.find("2027-01-04 09:30:00,成语,80,100,,赢,1\n"), std::string::npos);
}

}  // namespace
