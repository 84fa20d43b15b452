// Whole rounds played by the bot, alone with the game's host, with screenshots of every scene.
#include "Bot.h"
#include "OrakuFixture.h"
#include "contract/ZavGameEvent.h"

using oraku::Poker;

namespace {

// Plays complete rounds through the stage, once with a bot that clears the table and once with
// nobody tapping, until the game scene gives way to the end scene. The bot's loop steps one frame
// at a time and then hands control to a callback, which watches levels and cards as they change.
// Afterwards the score, the sound history and the host's records are checked against the number of
// pairs dealt.
class OrakuRound : public oktest::OrakuFixture {
protected:
    // A pair takes two places in a layout, so half a layout's size is its pair count; 90 places in
    // all make 45 pairs. The layouts are read from the game scene, so call this while that scene
    // is live.
    int totalPairs() {
        int n = 0;
        for (auto& l : game()->layouts()) n += static_cast<int>(l.size()) / 2;
        return n;
    }
    // The bot looks every third frame until the game scene ends; frames played.
    int play(oktest::Bot& bot, int limit, const std::function<void(int)>& each = {}) {
        auto root = gameRoot();
        int frame = 0;
        while (sceneName() == "SceneGame" && frame < limit) {
            // The bot acts on frames 0, 3, 6 and so on, before the step, so its tap is in place
            // when that frame runs.
            if (frame % 3 == 0) bot.act(*root, stage());
            frames(1);
            ++frame;
            if (each) each(frame);
        }
        return frame;
    }
};

TEST_F(OrakuRound, TheBotClearsAllEightLevelsAndWinsTheFullScore) {
    render = true;
    launch();
    frames(2);
    shot("cover");
    ASSERT_TRUE(tapNamed("help_btn"));
    frames(2);
    ASSERT_EQ(sceneName(), "SceneHelp");
    shot("help");
    ASSERT_TRUE(tapNamed("back_btn"));
    frames(1);
    ASSERT_EQ(sceneName(), "SceneCover");
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(30);
    shot("countdown");
    ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 6));
    EXPECT_EQ(played("oraku.s_game_name"), 1);
    EXPECT_EQ(played("sound_b_click"), 3);  // help, back, start
    bool looped = false;
    for (auto& r : runtime().sound().history()) looped |= r.name == "oraku.s_bg" && r.loops == 999;
    EXPECT_TRUE(looped);
    const int pairs = totalPairs();
    oktest::Bot bot;
    bool midTurn = false, level8 = false;
    int levelsSeen = 1;
    int last = 1;
    std::vector<int> elapsed;  // the clock after each cleared level, time back included
    play(bot, 24 * 300, [&](int) {
        auto g = game();
        // The callback runs after the step, so the scene may just have changed and left no game
        // scene to read.
        if (!g) return;
        if (g->level() != last) {
            last = g->level();
            ++levelsSeen;
            elapsed.push_back(static_cast<int>(g->clock()->curTime()));
        }
        // A level mid-play: some cards gone, one pair turning.
        int gone = 0, turning = 0;
        for (auto& p : g->pokers()) {
            gone += p->status() == Poker::VANISH;
            // The range test relies on the four turning states being numbered in a row.
            turning += p->status() >= Poker::TURN_DOWN_1 && p->status() <= Poker::TURN_UP_2;
        }
        if (!midTurn && g->level() == 5 && gone >= 4 && turning >= 2 && g->playing()) {
            shot("level5_mid_turn");
            midTurn = true;
        }
        if (!level8 && g->level() == 8 && g->playing() && gone == 0) {
            frames(1);
            shot("level8");
            level8 = true;
        }
    });
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(gs()->win);
    // The count starts at 1 and grows with each level change. Clearing the eighth level moves the
    // level to 9, so this gives 9, with eight entries in elapsed.
    EXPECT_EQ(levelsSeen, 8 + 1);
    std::string e;
    for (int t : elapsed) e += std::to_string(t) + " ";
    RecordProperty("elapsed", e);
    ASSERT_FALSE(elapsed.empty());
    EXPECT_LT(elapsed.back(), gs()->totalTime);  // eight levels, then the count beyond the last
    EXPECT_EQ(bot.deals, 8);
    EXPECT_EQ(gs()->gameScore, pairs * gs()->score);
    EXPECT_EQ(host->shareScores, (std::vector<int>{pairs * gs()->score}));
    EXPECT_EQ(played("sound_b_win"), 1);
    EXPECT_EQ(played("oraku.s_match"), pairs);
    EXPECT_EQ(played("oraku.s_level"), 8);
    // A lower bound, since a pair that does not match also turns two cards and the bot may need
    // such tries.
    EXPECT_GE(played("oraku.s_fan"), 2 * pairs);
    frames(30);
    shot("end_win");

    ASSERT_TRUE(tapNamed("back_btn"));
    ASSERT_TRUE(tapNamed("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_FALSE(oraku::GameSingleton::peek());
    auto& ev = host->events;
    EXPECT_NE(std::find(ev.begin(), ev.end(), contract::ZavGameEvent::HIDE_SHARE_BUTTON), ev.end());
    frames(24);
}

TEST_F(OrakuRound, ABotThatNeverTapsLosesWhenTheTimeRunsOut) {
    render = true;
    launch();
    startPlaying();
    int frame = 0;
    // The limit is 130 seconds of frames, so a clock that fails to end the round shows up in the
    // scene check instead of looping forever.
    while (sceneName() == "SceneGame" && frame < 24 * 130) {
        frames(1);
        ++frame;
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_FALSE(gs()->win);
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(played("sound_b_lose"), 1);
    EXPECT_EQ(host->shareScores, (std::vector<int>{0}));
    frames(30);
    shot("end_lose");
    // Back to the cover and a second round from score 0 and level 1.
    ASSERT_TRUE(tapNamed("cover_btn"));
    frames(1);
    EXPECT_EQ(sceneName(), "SceneCover");
    startPlaying();
    EXPECT_EQ(game()->level(), 1);
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(game()->clock()->curTime(), 0);
}

}  // namespace
