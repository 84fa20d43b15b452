// Whole rounds played by the bot: it keeps the crossing clear for more than 40 waves, then lets a
// crash happen; the end scene follows 4000 ms after the last collision and reports the score.
#include <cstdlib>

#include "Bot.h"
#include "ZoomraFixture.h"
#include "contract/ZavGameEvent.h"
#include "games/zoomra/scenes/SceneEnd.h"

using zoomra::Car;
using zoomra::GameSingleton;

namespace {

class Round : public zmtest::ZoomraFixture {};

TEST_F(Round, TheBotKeepsTheCrossingClearForFortyWavesThenACrashEndsIt) {
    seed = 5;
    render = std::getenv("ZOOMRA_SHOTS") != nullptr;
    launch();
    frames(1);
    startPlaying();
    zmtest::Bot bot;
    auto root = gameRoot();
    ASSERT_TRUE(root);
    int frame = 0, waves = 1;  // wave 1 set out as the countdown ended
    auto id = gamebase::GameEventDispatcher::I()->addListener(GameSingleton::SHOW_CAR, [&](gamebase::GameEvent&) { ++waves; });
    while (!game()->isOver() && waves <= 40 && frame < 24 * 400) {
        bot.trace = frame > 2440 && std::getenv("ZOOMRA_SHOTS");
        bot.act(*root, stage());
        frames(1);
        ++frame;
        if (game()->isOver()) shot("bot_crash");
    }
    gamebase::GameEventDispatcher::I()->removeListener(id);
    ASSERT_FALSE(game()->isOver()) << "a crash after " << waves << " waves, frame " << frame << ", score "
                                   << gs()->gameScore;
    EXPECT_GT(bot.stops, 10);
    EXPECT_GT(bot.releases, 10);
    const int scoreBefore = gs()->gameScore;
    EXPECT_GE(scoreBefore, 100 * 30);

    // Now a car stands on the crossing and the traffic runs on.
    while (!game()->isOver() && frame < 24 * 500) {
        bot.blockCrossing(*root, stage());
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(game()->isOver());
    double lastCrash = runtime().clock().now();
    size_t wrecks = 0;
    auto countWrecks = [] {
        size_t n = 0;
        for (auto& c : Car::list()) n += c->status() == Car::STATUS_CRASH;
        return n;
    };
    wrecks = countWrecks();
    while (sceneName() == "SceneGame" && frame < 24 * 520) {
        frames(1);
        ++frame;
        if (sceneName() == "SceneGame" && countWrecks() > wrecks) {
            wrecks = countWrecks();
            lastCrash = runtime().clock().now();
        }
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_NEAR(runtime().clock().now() - lastCrash, 4000, 1000.0 / 24 + 1);
    const int score = gs()->gameScore;
    EXPECT_GE(score, scoreBefore);
    ASSERT_EQ(host->shareScores, (std::vector<int>{score}));
    auto end = std::dynamic_pointer_cast<zoomra::SceneEnd>(gamebase::SceneManager::peek()->scene());
    ASSERT_TRUE(end);
    EXPECT_EQ(end->score()->score(), score);

    // A new game starts at 0 with wave 1.
    ASSERT_TRUE(tapNamed("cover_btn"));
    auto& ev = host->events;
    EXPECT_NE(std::find(ev.begin(), ev.end(), contract::ZavGameEvent::HIDE_SHARE_BUTTON), ev.end());
    EXPECT_EQ(sceneName(), "SceneCover");
    startPlaying();
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(game()->cc()->count, 2);
    EXPECT_EQ(Car::list().size(), 1u);

    // Out through the exit box: the game is gone and nothing of it runs on.
    ASSERT_TRUE(tapNamed("back_btn"));
    ASSERT_TRUE(tapNamed("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_FALSE(host->game);
    EXPECT_FALSE(GameSingleton::peek());
    frames(48);
}

}  // namespace
