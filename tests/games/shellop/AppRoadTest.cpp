// The whole road on the started app: the robot walks to building 6, the host launches the turtle
// game, the bot clears all five levels, the score reaches the host with the share panel, and the
// player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include "Bot.h"
#include "games/shellop/GameSingleton.h"
#include "games/shellop/Zav_shellop.h"
#include "games/shellop/parts/Fish.h"
#include "games/shellop/scenes/SceneGame.h"
#include "SceneGameProbe.h"
#include "support/AppRoadFixture.h"

namespace {

class AppRoad : public kvsupport::AppRoadFixture<shellop::Zav_shellop, shellop::GameSingleton> {
protected:
    AppRoad() : AppRoadFixture("Zav_shellop", 6) {}
};

TEST_F(AppRoad, FromBuildingSixThroughFiveLevelsAndBackToTheMap) {
    writeSounds({"shellop.s_game_name", "shellop.s_bg", "shellop.s_pass_level", "shellop.s_hit", "shellop.s_match"});
    writeGameList(R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
                  R"(<play gameType="1" gameID="6" gameName="海龟吐泡泡" subject="0" gameUrl="lib1/games/shellop/"/></games>)");
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    ASSERT_NO_FATAL_FAILURE(startRound());

    sltest::Bot bot;
    int frame = 0, levels = 1;
    while (sceneName() == "SceneGame" && frame < 24 * 60 * 9) {
        bot.look(*gameRoot());
        bot.act(runtime->stage());
        runtime->step();
        ++frame;
        if (auto g = shellop::SceneGameProbe()) levels = g->step();
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(levels, 5);
    EXPECT_TRUE(shellop::GameSingleton::I()->win);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GT(shared[0], 0);
    EXPECT_EQ(shared[0], shellop::GameSingleton::I()->gameScore);

    ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
    EXPECT_TRUE(shellop::Fish::list().empty());
    expectQuietOnTheMap(72);
}

}  // namespace
