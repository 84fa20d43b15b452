// Whole rounds played by the bot through the stage, with pictures of every scene; and a second
// round from the cover.
#include "Bot.h"
#include "SkyvekFixture.h"

using namespace skyvek;

namespace {

class Round : public svtest::SkyvekFixture {};

// Goes through the help scene and back before starting, so the round begins from a cover that has
// been left and entered again.
TEST_F(Round, TheBotSurvivesOneHundredTwentySecondsAndLeaves) {
    render = true;
    launch();
    frames(2);
    shot("cover");
    ASSERT_TRUE(tapNamed("help_btn"));
    frames(2);
    ASSERT_EQ(sceneName(), "SceneHelp");
    shot("help");
    ASSERT_TRUE(tapNamed("back_btn"));
    frames(2);
    ASSERT_EQ(sceneName(), "SceneCover");
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(30);
    shot("countdown");
    ASSERT_TRUE(framesUntil([&] { return game() && game()->playing(); }, 24 * 6));

    svtest::Bot bot;
    auto timePicks = countTimePicks();
    // overFrame stays -1 until the round is first seen as over, and minHp only feeds the failure
    // message.
    int frame = 0, overFrame = -1, minHp = 100;
    bool busyShot = false, bossSeen = false;
    // The bound is worked out anew on each pass, because a time pick-up taken during the round
    // gives it more frames to finish.
    while (sceneName() == "SceneGame" && frame < roundFrames(*timePicks)) {
        bot.act(*gameRoot(), stage());
        frames(1);
        ++frame;
        if (auto t = tibo()) minHp = std::min(minHp, t->hp());
        bossSeen = bossSeen || Plane::hasBoss();
        if (!busyShot && Plane::list().size() >= 3 && Bullet::list().size() >= 8) {
            shot("play");
            busyShot = true;
        }
        // Keeps only the first frame on which the round is over. The loop runs on until the end
        // scene, and the gap between the two is checked below.
        if (overFrame < 0 && game() && game()->isOver()) overFrame = frame;
    }
    bot.release(stage());
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(gs()->win) << "lowest health " << minHp;
    EXPECT_TRUE(bossSeen);
    // Each time pick-up lengthens the round by at most its seconds.
    EXPECT_GE(overFrame, 24 * 120 - 2);
    // At 24 frames a second, two pick-ups allow at most 24 * 140 + 2 = 3362 frames, while the
    // lower bound stays at 2878. A pick-up taken early gives back less than 10 s, since the clock
    // stops at zero.
    EXPECT_LE(overFrame, 24 * (120 + 10 * *timePicks) + 2);
    EXPECT_NEAR(frame - overFrame, 24, 1);  // the end scene 1000 ms after the time ran out
    EXPECT_GT(gs()->gameScore, 0);
    ASSERT_EQ(host->shareScores, (std::vector<int>{gs()->gameScore}));
    frames(30);
    shot("end_win");

    ASSERT_TRUE(tapNamed("back_btn"));
    frames(10);
    ASSERT_TRUE(tapNamed("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_FALSE(host->game);
    EXPECT_FALSE(GameSingleton::peek());
    frames(48);  // nothing of the game runs on
}

TEST_F(Round, ALostRoundThenANewOneStartsAtZeroWithWaveOne) {
    render = true;
    startPlaying();
    frames(24 * 4);
    // Recording starts in the first round and runs on into the second, so the check at the end
    // reads the last entry, not the first.
    auto sent = record(GameSingleton::CREATE_ENERMY);
    game()->hurtTibo(100);
    frames(10);
    shot("destroyed");
    // A lost round waits 3000 ms before its end scene, against 1000 ms when the time runs out.
    runFor(3100);
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_FALSE(gs()->win);
    EXPECT_EQ(played("sound_b_lose"), 1);
    frames(20);
    shot("end_lose");
    ASSERT_TRUE(tapNamed("cover_btn"));
    frames(1);
    ASSERT_EQ(sceneName(), "SceneCover");
    // These lists are reached through their classes, not through a scene, so anything left in them
    // would carry over into the next round.
    EXPECT_TRUE(Plane::list().empty() && Bullet::list().empty() && Tool::list().empty() && Cloud::list().empty());
    ASSERT_TRUE(tapNamed("start_btn"));
    ASSERT_TRUE(framesUntil([&] { return game() && game()->playing(); }, 24 * 6));
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(game()->enermyCreator()->count, 2);  // wave 1 just went out
    ASSERT_FALSE(sent->empty());
    auto& first = std::any_cast<const std::vector<skyvek::EnermyShowVO>&>(sent->back());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].id, 1);
    EXPECT_EQ(tibo()->hp(), 100);
}

// Every craft, the boss charging and firing, pick-ups and the add effects, for the eye.
TEST_F(Round, TheCastOnTheField) {
    render = true;
    startQuiet();
    // Spreads the four types on a diagonal, from (650, 260) for type 1 to (920, 620) for type 4.
    for (int id = 1; id <= 4; ++id) spawn(id, 560 + 90 * id, 140 + 120 * id);
    auto boss = std::static_pointer_cast<Boss>(spawn(0, 909, 300));
    boss->setX(909);
    for (int i = 0; i < 6; ++i) bullet(0, 260 + 60 * i, 420);
    auto t1 = gs()->getTool(Tool::HP), t2 = gs()->getTool(Tool::TIME);
    t1->setPosition({420, 240});
    t2->setPosition({420, 620});
    game()->containerPlane()->addChild(t1->content());
    game()->containerPlane()->addChild(t2->content());
    t1->init();
    t2->init();
    game()->hurtEnermy(Plane::list()[3], 2);
    game()->addHP(20, {300, 560});
    game()->addTime(10, {520, 560});
    // The pause holds craft, bullets and pick-ups where they were placed while the frames before
    // the picture run.
    gamebase::GameEventDispatcher::send(gamebase::GameEvent::PAUSE_GAME);
    frames(12);
    shot("cast");
    gamebase::GameEventDispatcher::send(gamebase::GameEvent::RESUME_GAME);
    // Takes the player well below the boss's height before the wait for its beam.
    tibo()->setY(690);
    ASSERT_TRUE(framesUntil([&] { return boss->shootStatus() == Boss::SHOOT_CHARGE; }, 24 * 8));
    frames(14);
    shot("boss_charge");
    ASSERT_TRUE(framesUntil([&] { return boss->shootStatus() == Boss::SHOOT_FIRE; }, 24));
    frames(2);
    shot("boss_fire");
}

}  // namespace
