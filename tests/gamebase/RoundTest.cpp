// The round base on its own: a bare round on the tiny game's table, with counters on the game's
// hooks, driven through the hub and the virtual clock.
#include <algorithm>
#include <vector>

#include "FwFixture.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/display/ui/Clock.h"
#include "gamebase/display/ui/SceneGameBase.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/SceneManager.h"
#include "tiny/GameSingleton.h"
#include "tiny/SceneEnd.h"
#include "tiny/Zav_tiny.h"

using namespace gamebase;

namespace {

// Checks how SceneGameBase takes a round from the countdown through play and pauses to its end,
// whether that comes from the clock, the host or a win. SetUp puts a BareRound on display over a
// deliberately stale state, countdown() brings it into play, and the tests then send events and
// step frames. Results are read from the hook counters, the clock and tiny::GameSingleton, which
// the round and the tests share. A round may end only once, whichever route comes first.
constexpr unsigned PLAY_SECONDS = 20;  // longer than any test but the time-over one
constexpr double END_DELAY_MS = 500;

// Only what a game adds: a clock, a score display and counters on the hooks.
class BareRound : public SceneGameBase {
public:
    // The base gets the way to reach the game's shared state and the rule for running out of time:
    // the round is not won, and SceneEnd follows after END_DELAY_MS.
    BareRound()
        : SceneGameBase("tiny.scene_game", roundStateOf<tiny::GameSingleton>,
                        TimeOver{false, END_DELAY_MS, classOf<tiny::SceneEnd>()}) {}
    std::shared_ptr<Clock> clock;
    // Counts of calls, not flags, so a hook that runs twice for one change shows up.
    int held = 0, letGo = 0, ended = 0;
    int score(int v) { return addScore(v); }
    UIScore* digits() const { return scoreDisplay(); }
    void win() { endRound(true); }

protected:
    void created() override {
        SceneGameBase::created();
        setScoreDisplay(std::make_unique<UIScore>(
            std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc")), "b_num1"));
        clock = construct<Clock>(clipChild("timer"));
        // The length is set before the clock is handed to the base, which has the round timed by
        // it.
        clock->totalTime = PLAY_SECONDS;
        setClock(clock);
        // The callback runs when the countdown is over; until then the round is not playing and
        // its clock stands still.
        beginRound("tiny.s_bg", [this] { startPlay(); });
    }
    void pauseMovers() override { ++held; }
    void resumeMovers() override { ++letGo; }
    void roundEnded() override { ++ended; }
};

class Round : public fwtest::FwFixture {
protected:
    void SetUp() override {
        // The runtime has to exist before stage() can be used.
        FwFixture::SetUp();
        game_ = std::make_shared<tiny::Zav_tiny>();
        stage().addChild(game_);
        auto gs = tiny::GameSingleton::I();
        gs->gameScore = 77;  // a stale play: the round starts afresh
        gs->win = gs->pause = true;
        // Goes straight to the round and skips the cover scene that adding the game has just
        // shown.
        GameController::I()->showScene<BareRound>();
    }
    // Null once another scene has taken over. Tests that look at a finished round therefore keep
    // their own pointer to it.
    std::shared_ptr<BareRound> round() { return std::dynamic_pointer_cast<BareRound>(SceneManager::I()->scene()); }
    std::shared_ptr<tiny::GameSingleton> gs() { return tiny::GameSingleton::I(); }
    // Frames until the countdown is over and play has begun.
    void countdown() {
        // Stepping single frames stops at the first frame of play, which the exact frame counts in
        // the tests need. The limit of 144 frames, or 6 s, turns a countdown that never ends into
        // a failure instead of an endless loop.
        for (int i = 0; i < 24 * 6 && !round()->playing(); ++i) frames(1);
        ASSERT_TRUE(round()->playing());
    }
    void send(const char* type) { GameEventDispatcher::send(type); }

private:
    std::shared_ptr<tiny::Zav_tiny> game_;
};

TEST_F(Round, StartsAFreshPlayBehindTheCountdown) {
    auto r = round();
    ASSERT_TRUE(r);
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_FALSE(gs()->win);
    EXPECT_FALSE(gs()->pause);
    EXPECT_FALSE(GameManager::I()->canClick);
    frames(24 * 3);
    EXPECT_FALSE(r->playing());
    EXPECT_FALSE(r->clock->running());
    countdown();
    EXPECT_TRUE(r->playing());
    EXPECT_TRUE(GameManager::I()->canClick);
    EXPECT_TRUE(r->clock->running());
}

TEST_F(Round, TheScoreNeverGoesBelowZeroAndTheDigitsCountToIt) {
    auto r = round();
    countdown();
    struct Step {
        int add, score;
    };
    // 30 - 50 stops at 0, and the next 20 gives 20, so points below zero are not carried as a
    // debt.
    for (Step s : {Step{30, 30}, {-50, 0}, {20, 20}, {-5, 15}, {-15, 0}, {-100, 0}, {7, 7}}) {
        EXPECT_EQ(r->score(s.add), s.score) << s.add;
        EXPECT_EQ(gs()->gameScore, s.score) << s.add;
        runtime().runFor(1100);  // the count takes 1 s
        EXPECT_EQ(r->digits()->score(), s.score) << s.add;
    }
}

TEST_F(Round, TimeOverEndsTheRoundOnceByTheGamesRule) {
    auto r = round();
    countdown();
    // 24 * 20 - 1 is 479 frames, one short of the full time; the 480th ends the round.
    frames(24 * PLAY_SECONDS - 1);
    EXPECT_FALSE(r->isOver());
    frames(1);
    EXPECT_TRUE(r->isOver());
    EXPECT_FALSE(r->playing());
    EXPECT_FALSE(r->clock->running());
    EXPECT_FALSE(GameManager::I()->canClick);
    EXPECT_FALSE(gs()->win);
    EXPECT_EQ(r->ended, 1);
    send(GameEvent::TIME_OVER);  // a late second expiry changes nothing
    EXPECT_EQ(r->ended, 1);
    // 400 ms into the 500 ms delay the round is still the current scene; 200 ms later the end
    // scene has replaced it.
    runtime().runFor(END_DELAY_MS - 100);
    EXPECT_EQ(SceneManager::I()->scene(), r);
    runtime().runFor(200);
    EXPECT_EQ(SceneManager::I()->scene()->name(), "SceneEnd");
}

TEST_F(Round, TheHostsTimeUpEndsTheRoundAsTimeOverDoes) {
    auto r = round();
    countdown();
    // Only 2 of the 20 seconds have run, so the clock cannot be what ends this round.
    frames(24 * 2);
    contract::ZavGameEvent up(contract::ZavGameEvent::TIME_UP);
    // The host's message arrives on the stage, not through the game's dispatcher.
    stage().dispatchEvent(up);
    EXPECT_TRUE(r->isOver());
    EXPECT_FALSE(r->clock->running());
    EXPECT_FALSE(gs()->win);
    EXPECT_EQ(r->ended, 1);
    stage().dispatchEvent(up);  // once only
    EXPECT_EQ(r->ended, 1);
    runtime().runFor(END_DELAY_MS + 100);
    EXPECT_EQ(SceneManager::I()->scene()->name(), "SceneEnd");
}

TEST_F(Round, AWonRoundIsNotEndedAgainByTheClock) {
    auto r = round();
    countdown();
    r->win();
    EXPECT_TRUE(gs()->win);
    EXPECT_FALSE(r->clock->running());
    // Were this accepted, the time-over rule would turn the win into a loss and ended would reach
    // 2.
    send(GameEvent::TIME_OVER);
    EXPECT_TRUE(gs()->win);
    EXPECT_EQ(r->ended, 1);
}

TEST_F(Round, PauseHoldsTheClockAndTheMoversOnceHoweverOftenItComes) {
    auto r = round();
    countdown();
    frames(12);
    send(GameEvent::PAUSE_GAME);
    send(GameEvent::PAUSE_GAME);  // the exit box opened behind a sleep
    EXPECT_EQ(r->held, 1);
    EXPECT_TRUE(gs()->pause);
    EXPECT_TRUE(r->paused());
    const double t = r->clock->curTime();
    frames(24 * 2);
    EXPECT_EQ(r->clock->curTime(), t);
    // One resume undoes both pauses: they are not counted against each other.
    send(GameEvent::RESUME_GAME);
    EXPECT_EQ(r->letGo, 1);
    EXPECT_FALSE(gs()->pause);
    // Part-seconds carry over the pause: 12 frames ran before it, 12 more make the second.
    frames(12);
    // 12 + 12 frames make the 24 of one second. Had the pause dropped the first half, the clock
    // would still show t.
    EXPECT_EQ(r->clock->curTime(), t + 1);
}

TEST_F(Round, ACountdownEndingBehindAPauseStartsPlayWithTheClockHeld) {
    auto r = round();
    send(GameEvent::PAUSE_GAME);
    // The countdown runs on during the pause, so play begins while the clock is held.
    countdown();
    EXPECT_TRUE(r->playing());
    EXPECT_FALSE(r->clock->running());
    EXPECT_EQ(r->clock->curTime(), 0);
    send(GameEvent::RESUME_GAME);
    EXPECT_TRUE(r->clock->running());
}

TEST_F(Round, ResumeBetweenLevelsLeavesTheClockStopped) {
    auto r = round();
    send(GameEvent::PAUSE_GAME);
    send(GameEvent::RESUME_GAME);  // still in the countdown: nothing to run yet
    EXPECT_FALSE(r->clock->running());
    countdown();
    r->win();
    send(GameEvent::PAUSE_GAME);
    // A resume lets the clock run only while the round is in play, and the win has ended that.
    send(GameEvent::RESUME_GAME);
    EXPECT_FALSE(r->clock->running());
}

TEST_F(Round, TheScenesEndClearsPauseAndStopsItsMusic) {
    round();
    countdown();
    auto before = runtime().sound().playingNames();
    // Makes sure the music was playing once, so that finding none later means it was stopped.
    ASSERT_EQ(std::count(before.begin(), before.end(), "tiny.s_bg"), 1);
    send(GameEvent::PAUSE_GAME);
    // The scene is replaced while paused and without the round having ended, so the cleanup has to
    // come from the scene's own end.
    GameController::I()->showScene<tiny::SceneEnd>();
    EXPECT_FALSE(gs()->pause);
    auto playing = runtime().sound().playingNames();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), "tiny.s_bg"), 0);
}

}  // namespace
