// The whole road on the started app: the robot walks to building 3, the host launches the word
// whack-a-mole game, the bot plays a full round, the positive score reaches the host, and the
// player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include "Bot.h"
#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/Zav_bopkin.h"
#include "support/AppRoadFixture.h"

namespace {

class AppRoad : public kvsupport::AppRoadFixture<bopkin::Zav_bopkin, bopkin::GameSingleton> {
protected:
    AppRoad() : AppRoadFixture("Zav_bopkin", 3) {}
};

TEST_F(AppRoad, FromBuildingThreeThroughAWholeRoundAndBackToTheMap) {
    writeSounds({"bopkin.s_game_name", "bopkin.s_bg", "bopkin.s_next_word", "bopkin.s_right", "bopkin.s_wrong"});
    const std::string bank = shelltest::slurp(KV_BOPKIN_BANK);
    shelltest::spit(root / "app" / "lib1" / "que" / "chengyu" / "word.txt", bank);

    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    ASSERT_NO_FATAL_FAILURE(startRound(24 * 5));

    bktest::Bot bot(bopkin::GameSingleton::parseWords(bank));
    int frame = 0;
    while (sceneName() == "SceneGame" && frame < 24 * 110) {
        if (frame % 6 == 0) bot.act(*gameRoot(), runtime->stage());
        runtime->step();
        ++frame;
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_GT(frame, 24 * 100);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GT(shared[0], 0);
    EXPECT_EQ(shared[0], bopkin::GameSingleton::I()->gameScore);

    ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
    expectQuietOnTheMap(72);
}

}  // namespace
