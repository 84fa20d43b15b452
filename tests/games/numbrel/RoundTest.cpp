// Whole games played by the bot from what the screen shows: ten puzzles to the end scene with the
// win, the score reaching the host, a second game from the cover, and screenshots of every scene.
#include "Bot.h"
#include "NumbrelFixture.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"

namespace {

class Round : public nbtest::NumbrelFixture {
protected:
    // Plays until the end scene: one move, then a look once the table has settled. Returns the
    // frame the tenth puzzle was solved at (-1 if it never was).
    int playAll(nbtest::Bot& bot, int limitFrames, const std::function<void(int)>& each = {}) {
        int frame = 0, solvedAt = -1;
        while (sceneName() == "SceneGame" && frame < limitFrames) {
            if (canClick()) {
                EXPECT_TRUE(bot.act(*gameRoot(), stage())) << "no way to 24 on the table";
            }
            frames(1);
            ++frame;
            if (solvedAt < 0 && game() && game()->isOver()) solvedAt = frame;
            if (each) each(frame);
        }
        return solvedAt;
    }
};

TEST_F(Round, TheBotSolvesAllTenPuzzlesAndTheEndSceneComesThreeSecondsLater) {
    render = true;
    launch();
    frames(2);
    shot("cover");
    startPlaying();
    shot("deal");
    nbtest::Bot bot;
    bool midShot = false;
    int solvedAt = playAll(bot, 24 * 300, [&](int) {
        // The table mid-puzzle, a fraction or a negative number on it if it can be had.
        if (!midShot && game() && game()->step() == 3 && game()->bottleList().size() == 3 && canClick()) {
            shot("play");
            midShot = true;
        }
    });
    ASSERT_EQ(sceneName(), "SceneEnd");
    ASSERT_GT(solvedAt, 0);
    EXPECT_TRUE(gs()->win);
    EXPECT_EQ(gs()->gameScore, 1000);
    EXPECT_EQ(played("numbrel.s_clearLevel"), 10);
    EXPECT_EQ(played("sound_b_win"), 1);
    EXPECT_EQ(host->shareScores, std::vector<int>{1000});
    EXPECT_GE(bot.moves, 30);
    frames(30);
    shot("end");

    tap(*find("back_btn"));
    frames(12);
    shot("exit_box");
    tap(*find("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_FALSE(host->game);
    EXPECT_FALSE(numbrel::GameSingleton::peek());
    auto& ev = host->events;
    EXPECT_NE(std::find(ev.begin(), ev.end(), contract::ZavGameEvent::HIDE_SHARE_BUTTON), ev.end());
    frames(24);
}

TEST_F(Round, TheEndSceneComesThreeSecondsAfterTheTenthSolve) {
    launch();
    startPlaying();
    nbtest::Bot bot;
    int overFrame = -1, frame = 0;
    while (sceneName() == "SceneGame" && frame < 24 * 300) {
        if (canClick()) bot.act(*gameRoot(), stage());
        frames(1);
        ++frame;
        if (overFrame < 0 && game()->isOver()) overFrame = frame;
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    // The last combination flies 500 ms after it was made; the puzzle counts as solved then.
    EXPECT_NEAR(frame - overFrame, 72, 1);
}

TEST_F(Round, ASecondGameFromTheCoverStartsAtZeroWithAFreshOrder) {
    launch();
    startPlaying();
    auto first = gs()->numList;
    game()->clock()->setCurTime(299);
    runFor(3200);
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_FALSE(gs()->win);
    EXPECT_EQ(played("sound_b_lose"), 1);
    ASSERT_TRUE(tapNamed("cover_btn"));
    EXPECT_EQ(sceneName(), "SceneCover");
    EXPECT_NE(std::find(host->events.begin(), host->events.end(), contract::ZavGameEvent::HIDE_SHARE_BUTTON),
              host->events.end());
    startPlaying();
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(game()->step(), 1);
    EXPECT_EQ(game()->clock()->curTime(), 0);
    auto second = gs()->numList;
    EXPECT_NE(first, second);
}

TEST_F(Round, PausingStopsTheClockAndSendsADraggedBottleHome) {
    launch();
    startPlaying();
    auto b = game()->bottleList().at(0);
    rt::Point at = globalOf(*b->content());
    stage().pointerDown(at.x, at.y);
    stage().pointerMove(at.x + 40, at.y + 200);
    ASSERT_EQ(game()->dragBottle(), b);
    gamebase::GameEventDispatcher::send(gamebase::GameEvent::PAUSE_GAME);
    frames(1);
    const double t = game()->clock()->curTime();
    EXPECT_FALSE(game()->dragBottle());
    runFor(3000);
    EXPECT_EQ(game()->clock()->curTime(), t);
    EXPECT_EQ(b->x(), b->initPoint->x);
    stage().pointerUp(at.x + 40, at.y + 200);
    gamebase::GameEventDispatcher::send(gamebase::GameEvent::RESUME_GAME);
    runFor(2100);
    EXPECT_GE(game()->clock()->curTime(), t + 2);
}

}  // namespace

namespace {

// For the eye: a fraction and a negative number on the table, the way a child makes them.
TEST_F(Round, AFractionAndANegativeNumberOnTheTable) {
    render = true;
    launch();
    startPlaying();
    auto& l = game()->bottleList();
    size_t a = 0, b = 1;
    for (size_t i = 0; i < l.size(); ++i)
        for (size_t k = 0; k < l.size(); ++k)
            if (i != k && !l[i]->count().dividedBy(l[k]->count())->isWhole()) a = i, b = k;
    combineInto(a, b, numbrel::Pot::ID_DIV);
    // The two whole numbers left, the smaller first: a negative difference.
    size_t x = 0, y = 1;
    if (l[1]->count().num() < l[0]->count().num()) std::swap(x, y);
    if (l[x]->count() == l[y]->count()) GTEST_SKIP() << "equal numbers make no negative";
    combineInto(x, y, numbrel::Pot::ID_SUB);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_TRUE(l[0]->fractionShown());
    EXPECT_LT(l[1]->count().num(), 0);
    shot("fraction_negative");
}

}  // namespace
