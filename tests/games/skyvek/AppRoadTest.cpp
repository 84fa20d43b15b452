// The whole road on the started app: the robot walks to building 2, the host launches the plane
// shooter, the bot survives a whole 120 s round to the end scene, the score reaches the host with
// the share panel, and the player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Bot.h"
#include "SkyvekFixture.h"
#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/Zav_skyvek.h"
#include "games/skyvek/parts/Tool.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "support/AppRoadFixture.h"
#include "support/Shots.h"

namespace {

class AppRoad : public kvsupport::AppRoadFixture<skyvek::Zav_skyvek, skyvek::GameSingleton> {
protected:
    AppRoad() : AppRoadFixture("Zav_skyvek", 2) {}
};

TEST_F(AppRoad, FromBuildingTwoThroughAWholeRoundAndBackToTheMap) {
    writeSounds(svtest::gameSounds());
    writeGameList(shelltest::slurp(KV_GAME_LIST));  // the shipped list, with building 2
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    ASSERT_NO_FATAL_FAILURE(startRound());

    // The round lasts the clock's 120 s plus what each time pick-up gives back.
    int timePicks = 0;
    gamebase::GameEventDispatcher::I()->addListener(skyvek::GameSingleton::GET_TOOL, [&](gamebase::GameEvent& e) {
        if (auto* t = std::any_cast<std::shared_ptr<skyvek::Tool>>(&e.data); t && *t && (*t)->id == skyvek::Tool::TIME)
            ++timePicks;
    }, &timePicks);
    auto gs = skyvek::GameSingleton::I();
    svtest::Bot bot;
    int frame = 0;
    double startedAt = runtime->clock().now();
    while (sceneName() == "SceneGame" && frame < 24 * (gs->totalTime + gs->addTimeCount * timePicks + 3)) {
        bot.act(*gameRoot(), runtime->stage());
        runtime->step();
        ++frame;
    }
    bot.release(runtime->stage());
    gamebase::GameEventDispatcher::I()->removeListenersOf(&timePicks);  // it counts into this frame's local
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(gs->win) << "destroyed after " << (runtime->clock().now() - startedAt) << " ms";
    EXPECT_GE(runtime->clock().now() - startedAt, 120000.0 - 100);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GT(shared[0], 0);
    EXPECT_EQ(shared[0], skyvek::GameSingleton::I()->gameScore);

    ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
    expectQuietOnTheMap(72);
}

struct Screen {
    int w, h;
    const char* name;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class PlayShots : public AppRoad, public ::testing::WithParamInterface<Screen> {};

// The play scene's top on the tablet, the phone and the desktop screen: the score pill, the sun and
// its rays apart, the host's sky beside the game.
TEST_P(PlayShots, TheScorePillAndTheSunStandApart) {
    const Screen s = GetParam();
    writeSounds(svtest::gameSounds());
    writeGameList(shelltest::slurp(KV_GAME_LIST));
    ASSERT_NO_FATAL_FAILURE(bootDrawn(s.w, s.h));
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    ASSERT_NO_FATAL_FAILURE(startRound());
    runtime->runFrames(2);
    kvsupport::shot(*runtime, "skyvek", std::string("play_top_") + s.name);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayShots,
                         ::testing::Values(Screen{1024, 768, "1024x768"}, Screen{1136, 640, "1136x640"},
                                           Screen{1920, 1080, "1920x1080"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
