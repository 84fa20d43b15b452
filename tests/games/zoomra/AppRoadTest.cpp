// The whole road on the started app: the robot walks to building 4, the host launches the traffic
// game, the bot keeps the crossing clear for a while and then lets a crash happen, the end scene
// follows 4000 ms after the collision, the positive score reaches the host with the share panel,
// and the player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include <ostream>

#include "Bot.h"
#include "ZoomraFixture.h"
#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/Zav_zoomra.h"
#include "games/zoomra/parts/Car.h"
#include "games/zoomra/scenes/SceneGame.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "SceneGameProbe.h"
#include "support/AppRoadFixture.h"
#include "support/DigitCheck.h"
#include "support/Shots.h"

namespace {

class AppRoad : public kvsupport::AppRoadFixture<zoomra::Zav_zoomra, zoomra::GameSingleton> {
protected:
    AppRoad() : AppRoadFixture("Zav_zoomra", 4) {}
    zoomra::SceneGameProbe game() { return {}; }
};

TEST_F(AppRoad, FromBuildingFourToACrashTheEndSceneAndBackToTheMap) {
    writeSounds(zmtest::gameSounds());
    writeGameList(R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
                  R"(<play gameType="1" gameID="4" gameName="交通小车" gameUrl="g4/"/></games>)");
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    ASSERT_NO_FATAL_FAILURE(startRound());

    // Some waves with a clear crossing, then a car left standing on it.
    zmtest::Bot bot;
    int waves = 1, frame = 0;
    auto id = gamebase::GameEventDispatcher::I()->addListener(zoomra::GameSingleton::SHOW_CAR,
                                                              [&](gamebase::GameEvent&) { ++waves; });
    while (waves <= 12 && game() && !game()->isOver() && frame < 24 * 120) {
        bot.act(*gameRoot(), runtime->stage());
        runtime->step();
        ++frame;
    }
    gamebase::GameEventDispatcher::I()->removeListener(id);
    ASSERT_TRUE(game());
    ASSERT_FALSE(game()->isOver());
    while (game() && !game()->isOver() && frame < 24 * 240) {
        bot.blockCrossing(*gameRoot(), runtime->stage());
        runtime->step();
        ++frame;
    }
    ASSERT_TRUE(game() && game()->isOver());
    // The end scene 4000 ms after the last collision.
    double lastCrash = runtime->clock().now();
    size_t wrecks = 0;
    auto countWrecks = [] {
        size_t n = 0;
        for (auto& c : zoomra::Car::list()) n += c->status() == zoomra::Car::STATUS_CRASH;
        return n;
    };
    wrecks = countWrecks();
    while (sceneName() == "SceneGame" && frame < 24 * 260) {
        runtime->step();
        ++frame;
        if (sceneName() == "SceneGame" && countWrecks() > wrecks) {
            wrecks = countWrecks();
            lastCrash = runtime->clock().now();
        }
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_NEAR(runtime->clock().now() - lastCrash, 4000, 1000.0 / 24 + 1);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GT(shared[0], 0);
    EXPECT_EQ(shared[0], zoomra::GameSingleton::I()->gameScore);

    ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
    EXPECT_TRUE(zoomra::Car::list().empty());
    expectQuietOnTheMap(72);
}

struct Screen {
    int w, h;
    const char* name;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class ScoreShots : public AppRoad, public ::testing::WithParamInterface<Screen> {};

// A score of three digits at the spacing of 23, on the tablet, the phone and the desktop screen:
// the glyphs stand apart.
TEST_P(ScoreShots, ThreeDigitsStandApart) {
    const Screen s = GetParam();
    writeSounds(zmtest::gameSounds());
    writeGameList(R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
                  R"(<play gameType="1" gameID="4" gameName="路口小交警" gameUrl="g4/"/></games>)");
    ASSERT_NO_FATAL_FAILURE(bootDrawn(s.w, s.h));
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    ASSERT_NO_FATAL_FAILURE(startRound());
    zmtest::Bot bot;
    for (int frame = 0; game() && !game()->isOver() && game()->uiScore()->score() < 100 && frame < 24 * 90; ++frame) {
        bot.act(*gameRoot(), runtime->stage());
        runtime->step();
    }
    ASSERT_TRUE(game() && !game()->isOver());
    ASSERT_GE(game()->uiScore()->score(), 100);
    runtime->runFrames(30);  // the count to the score over
    kvsupport::expectDigitsApart(*game()->uiScore()->digits(), "score_mc");
    kvsupport::shot(*runtime, "zoomra", std::string("score_") + s.name);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScoreShots,
                         ::testing::Values(Screen{1024, 768, "1024x768"}, Screen{1136, 640, "1136x640"},
                                           Screen{1920, 1080, "1920x1080"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
