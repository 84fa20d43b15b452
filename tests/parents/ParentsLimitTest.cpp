// The daily play limit on the host with fake games: play time counts only while a game is hosted;
// reached, the round may end (or is ended three minutes later), then the rest screen stands where
// the map would, through a restart and a clock set back, until the next day or a grown-up's time.
#include <gtest/gtest.h>

#include "ParentsFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "shell/parents/PlayLimit.h"
#include "shell/parents/ProgressLog.h"
#include "shell/parents/UIRest.h"

using namespace shell;
using parentstest::at;

namespace {

constexpr int FPS = 24;

class ParentsLimit : public parentstest::ParentsFixture {
protected:
    void startLimited(int minutes) {
        startParents();
        ProgressLog::I().clear();
        core::UserSettings::I().setDailyLimit(minutes);
    }
    void play(int id) {
        ASSERT_TRUE(launch(id));
        ASSERT_TRUE(host());
    }
    void endRound(int score) {
        contract::ShareButtonEventVO vo;
        vo.score = score;
        vo.won = score > 100;
        lastGame->send(contract::ZavGameEvent::SHOW_SHARE_BUTTON, vo.wrap());
    }
    void leave() {
        lastGame->send(contract::ZavGameEvent::EXIT_GAME);
        runtime->step();
    }
    void minutes(double m) { runtime->runFrames(static_cast<int>(m * 60 * FPS)); }
    std::string screen() { return current() ? current()->className() : "none"; }
    // A 15-minute limit, a round that ran past it and ended: a minute later the rest screen shows.
    void restAfterAQuarterHour() {
        startLimited(15);
        ASSERT_NO_FATAL_FAILURE(play(1));
        minutes(15.05);
        endRound(10);
        minutes(1.05);
        ASSERT_EQ(screen(), "UIRest");
    }
};

TEST_F(ParentsLimit, OnlyPlayTimeCountsAndAFinishedRoundLeadsToTheRestScreen) {
    startLimited(15);
    minutes(20);  // on the map: not play time
    EXPECT_EQ(PlayLimit::I().playedMs(), 0);
    ASSERT_NO_FATAL_FAILURE(play(1));
    minutes(10);
    endRound(80);
    leave();
    EXPECT_EQ(screen(), "UIMap1");
    EXPECT_NEAR(PlayLimit::I().playedMs(), 10 * 60000, 1000);
    ASSERT_EQ(ProgressLog::I().rounds().size(), 1u);
    EXPECT_EQ(ProgressLog::I().rounds()[0].score, 80);
    EXPECT_NEAR(ProgressLog::I().rounds()[0].seconds, 600, 1);
    EXPECT_EQ(ProgressLog::I().rounds()[0].game, "翻牌");

    ASSERT_NO_FATAL_FAILURE(play(1));
    minutes(4);
    EXPECT_TRUE(tips.empty());
    minutes(1.1);
    // Reached in the middle of a round: a tip, and the round goes on.
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0], "今天的游戏时间到了，玩完这一局就休息吧");
    EXPECT_TRUE(PlayLimit::I().resting());
    EXPECT_EQ(screen(), "UIGame");
    minutes(1);
    endRound(150);
    EXPECT_EQ(screen(), "UIGame");  // the score stays to be seen
    minutes(1.05);
    EXPECT_EQ(screen(), "UIRest");
    EXPECT_EQ(lastGame->destroys, 1);
    ASSERT_EQ(ProgressLog::I().rounds().size(), 2u);
    EXPECT_TRUE(ProgressLog::I().rounds()[1].won);
    // Asked for the map, the screen manager shows the rest screen.
    WindowManager::I().showUI("UIMap1");
    EXPECT_EQ(screen(), "UIRest");
}

TEST_F(ParentsLimit, ARoundStillRunningThreeMinutesLaterIsToldItsTimeIsUp) {
    startLimited(15);
    int timeUps = 0;
    runtime->stage().addEventListener(contract::ZavGameEvent::TIME_UP, [&](rt::Event&) { ++timeUps; });
    ASSERT_NO_FATAL_FAILURE(play(1));
    minutes(15.05);
    minutes(2.9);
    EXPECT_EQ(timeUps, 0);
    EXPECT_EQ(screen(), "UIGame");
    minutes(0.1);
    EXPECT_EQ(timeUps, 1);
    // A game that ends its round then is left to show its end, as after any round.
    endRound(40);
    minutes(0.5);
    EXPECT_EQ(screen(), "UIGame");
    minutes(0.6);
    EXPECT_EQ(screen(), "UIRest");
}

TEST_F(ParentsLimit, AnEndlessRoundThatIgnoresTimeUpIsClosed) {
    startLimited(15);
    ASSERT_NO_FATAL_FAILURE(play(1));
    minutes(15.05 + 3);
    EXPECT_EQ(screen(), "UIGame");
    runtime->runFrames(static_cast<int>(PlayLimit::UNANSWERED_MS / 1000 * FPS) + 2);
    EXPECT_EQ(screen(), "UIRest");
    EXPECT_EQ(lastGame->destroys, 1);
}

TEST_F(ParentsLimit, TheRestHoldsThroughARestartAndAClockSetBackAndEndsNextDay) {
    ASSERT_NO_FATAL_FAILURE(restAfterAQuarterHour());

    // A restart: the limit's state comes from the settings file. The minute with the score on
    // screen was play time too.
    const long long played = PlayLimit::I().playedMs();
    EXPECT_NEAR(played, (15.05 + 1) * 60000, 1000);
    PlayLimit::release();
    core::UserSettings::I().load();
    EXPECT_TRUE(PlayLimit::I().resting());
    EXPECT_EQ(PlayLimit::I().playedMs(), played);

    // The clock set back a day gives no time back: the recorded day goes on.
    core::WallClock::I().set(at("2027-01-03T09:00"));
    runtime->runFrames(FPS * 2);
    EXPECT_TRUE(PlayLimit::I().resting());
    EXPECT_EQ(screen(), "UIRest");
    WindowManager::I().replaceUI("UIMap1");
    EXPECT_EQ(screen(), "UIRest");

    // The next day: the rest screen goes to the map by itself.
    core::WallClock::I().set(at("2027-01-05T07:00"));
    runtime->runFrames(FPS * 2);
    EXPECT_FALSE(PlayLimit::I().resting());
    EXPECT_EQ(screen(), "UIMap1");
    EXPECT_EQ(PlayLimit::I().playedMs(), 0);
    EXPECT_TRUE(WindowManager::I().list.empty());
}

TEST_F(ParentsLimit, AGrownUpAddsTimeFromTheRestScreen) {
    ASSERT_NO_FATAL_FAILURE(restAfterAQuarterHour());
    auto rest = std::dynamic_pointer_cast<UIRest>(current());
    ASSERT_TRUE(rest);
    ASSERT_NO_FATAL_FAILURE(tapNamed(*rest, "more_btn"));
    ASSERT_TRUE(gate());
    ASSERT_NO_FATAL_FAILURE(answerWrong());
    EXPECT_EQ(screen(), "UIRest");
    ASSERT_NO_FATAL_FAILURE(answerRight());
    EXPECT_EQ(screen(), "UIMap1");
    EXPECT_EQ(PlayLimit::I().allowanceMs(), 30 * 60000);
    EXPECT_EQ(core::UserSettings::I().playDay().extraMinutes, PlayLimit::ADD_MINUTES);
    // The added quarter hour is play time like the rest.
    ASSERT_NO_FATAL_FAILURE(play(1));
    minutes(13);
    EXPECT_FALSE(PlayLimit::I().resting());
    minutes(1);
    EXPECT_TRUE(PlayLimit::I().resting());
}

}  // namespace
