// Whole games played by the bot through the display tree and the stage: all five levels to the end
// scene, and a game whose first countdown runs out into the lose scene. Screenshots of every scene.
#include <algorithm>

#include "Bot.h"
#include "ClawbeeFixture.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/vo/AppVO.h"

using clawbee::GameSingleton;

namespace {

class Round : public cbtest::ClawbeeFixture {
protected:
    // The bot plays until the game scene is left; frames played.
    int play(cbtest::Bot& bot, int limit, const std::function<void(int)>& each = {}) {
        auto root = gameRoot();
        int frame = 0;
        while (sceneName() == "SceneGame" && frame < limit) {
            bot.act(*root, stage());
            frames(1);
            ++frame;
            if (each) each(frame);
        }
        return frame;
    }
};

TEST_F(Round, TheBotPassesAllFiveLevelsAndTheEndSceneListsItsCatch) {
    render = true;
    launch();
    frames(2);
    shot("cover");
    frames(1);
    ASSERT_TRUE(tapNamed("start_btn"));
    ASSERT_TRUE(framesUntil([] { return gamebase::GameManager::I()->canClick; }, 24 * 6));
    cbtest::Bot bot;
    int lastStep = 1;
    std::vector<int> passedAt;
    bool playShot = false, bannerShot = false;
    int frame = play(bot, 24 * 60 * 6, [&](int f) {
        auto g = game();
        if (!g) return;
        if (g->step() != lastStep) {
            passedAt.push_back(gs()->gameScore);
            lastStep = g->step();
        }
        if (!playShot && f > 24 * 8 && g->tibo()->status() == clawbee::Tibo::STATUS_BACK && g->tibo()->fish() &&
            g->tibo()->claw()->length() > 200) {
            shot("play");
            playShot = true;
        }
        if (!bannerShot && g->passing() && find("EffectPassLevel") && find("EffectPassLevel")->y > 300) {
            shot("pass_level");
            bannerShot = true;
        }
    });
    ASSERT_EQ(sceneName(), "SceneEnd") << "after " << frame << " frames at level " << lastStep << " with "
                                       << gs()->gameScore;
    EXPECT_GE(gs()->gameScore, 6400);
    EXPECT_TRUE(gs()->win);
    EXPECT_EQ(passedAt.size(), 4u);
    ASSERT_EQ(host->shareScores, (std::vector<int>{gs()->gameScore}));
    EXPECT_GT(played("sound_b_win"), 0);
    EXPECT_GT(bot.shots, 20);

    // The end scene's counts add up to the fish part of the score.
    int fishPoints = 0;
    for (int i = 1; i <= 4; ++i) {
        auto n = shown("n" + std::to_string(i)), m = shown("m" + std::to_string(i));
        ASSERT_FALSE(n.empty());
        EXPECT_EQ(std::stoi(m), std::stoi(n) * 100 * i);
        fishPoints += std::stoi(m);
    }
    EXPECT_GE(fishPoints, gs()->gameScore);
    frames(30);
    shot("end");

    // Back to the cover, and out through the exit box.
    ASSERT_TRUE(tapNamed("cover_btn"));
    EXPECT_EQ(sceneName(), "SceneCover");
    auto& ev = host->events;
    EXPECT_NE(std::find(ev.begin(), ev.end(), contract::ZavGameEvent::HIDE_SHARE_BUTTON), ev.end());
    ASSERT_TRUE(tapNamed("back_btn"));
    ASSERT_TRUE(tapNamed("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_FALSE(GameSingleton::peek());
    EXPECT_TRUE(clawbee::Fish::list().empty());
    frames(24);
}

TEST_F(Round, AGameWhoseClockRunsOutEndsInTheLoseSceneWithoutAScore) {
    render = true;
    startPlaying();
    int frame = 0;
    // A child who only watches: the first countdown runs out.
    while (sceneName() == "SceneGame" && frame < 24 * 70) {
        frames(1);
        ++frame;
        if (frame == 24 * 30) shot("swimming");
    }
    ASSERT_EQ(sceneName(), "SceneLose");
    EXPECT_NEAR(frame, 24 * 60 + 48, 3);  // 60 s, then 2000 ms
    EXPECT_FALSE(gs()->win);
    EXPECT_TRUE(host->shareScores.empty());
    EXPECT_GT(played("sound_b_lose"), 0);
    frames(24);
    shot("lose");
    ASSERT_TRUE(tapNamed("cover_btn"));
    EXPECT_EQ(sceneName(), "SceneCover");

    // A new game from the cover starts afresh at level 1, with swimmers from the pools.
    ASSERT_TRUE(tapNamed("start_btn"));
    ASSERT_TRUE(framesUntil([] { return gamebase::GameManager::I()->canClick; }, 24 * 6));
    EXPECT_EQ(game()->step(), 1);
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(shown("score_mc"), "0000");
    EXPECT_EQ(swimmers().size(), 4u);
    EXPECT_EQ(game()->timer()->curTime(), 60);
}

// Every mood of the mascot, for the eye and for the rule that a mood ends by its own animation.
TEST_F(Round, TheMascotsHappyAndSadFramesEachEndByTheirAnimation) {
    render = true;
    startPlaying();
    for (bool happy : {true, false}) {
        happy ? tibo()->setHappy() : tibo()->setSad();
        frames(4);
        EXPECT_EQ(tibo()->currentFrame(), happy ? 2 : 3);
        auto st = tibo()->clipChild("st_mc");
        ASSERT_TRUE(st);
        EXPECT_GE(st->totalFrames(), 3);
        shot(happy ? "tibo_happy" : "tibo_sad");
        ASSERT_TRUE(framesUntil([&] { return tibo()->status() == clawbee::Tibo::STATUS_SWING; }, 24 * 3));
        EXPECT_EQ(tibo()->currentFrame(), 1);
    }
}

}  // namespace
