// The whole road on the started app: the robot walks to building 1, the host launches the card
// game, the bot clears all eight levels, the score reaches the host with the share panel, and the
// player leaves through the exit box back to the map. Then the game's scenes inside the host on
// the three device kinds, letterboxed and stretched, for the eye.
#include <gtest/gtest.h>

#include <ostream>

#include "OrakuAppFixture.h"
#include "remote/manager/RemoteParamsManager.h"
#include "support/Shots.h"

namespace {

class OrakuAppRoad : public oktest::OrakuAppFixture {};

TEST_F(OrakuAppRoad, FromBuildingOneThroughAFullWinToTheShareButtonAndBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    ASSERT_NO_FATAL_FAILURE(startRound());
    int pairs = 0;
    for (auto& l : scene()->layouts()) pairs += static_cast<int>(l.size()) / 2;

    play(24 * 300);
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(oraku::GameSingleton::I()->win);
    ASSERT_EQ(shared, (std::vector<int>{pairs * 20}));

    ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
    expectQuietOnTheMap(72);
}

// Every scene inside the host on each device kind, with and without letterboxing.
struct Screen {
    int w, h;
    bool fixGame;
    const char* name;
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.w << "x" << s.h << (s.fixGame ? " letterboxed" : " stretched"); }

class OrakuHostShots : public OrakuAppRoad, public ::testing::WithParamInterface<Screen> {
protected:
    void shot(const std::string& name) { kvsupport::shot(*runtime, "oraku", std::string(GetParam().name) + "_" + name); }
};

TEST_P(OrakuHostShots, EverySceneFitsTheScreen) {
    const Screen s = GetParam();
    ASSERT_NO_FATAL_FAILURE(bootDrawn(s.w, s.h));
    ASSERT_NO_FATAL_FAILURE(startApp());
    remote::RemoteParamsManager::I().fixGame = s.fixGame;
    shell::GameVO::I().curGameID = 1;
    ASSERT_TRUE(shell::LoadGameManager::I().loadGame(shell::GameVO::I().playVO()));
    ASSERT_TRUE(stepUntil([&] { return host() && sceneName() == "SceneCover"; }, 24 * 5));
    runtime->runFrames(4);
    shot("cover");
    tap(*gameRoot()->findByName("help_btn"));
    runtime->runFrames(4);
    shot("help");
    tap(*gameRoot()->findByName("back_btn"));
    runtime->runFrames(2);
    tap(*gameRoot()->findByName("start_btn"));
    ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick && sceneName() == "SceneGame"; }, 24 * 6));
    // The biggest layout, a pair turning up.
    for (int i = 0; i < 7; ++i) {
        auto ps = scene()->pokers();
        for (size_t a = 0; a < ps.size(); ++a)
            for (size_t b = a + 1; b < ps.size(); ++b)
                if (ps[a]->id == ps[b]->id && ps[a]->status() == oraku::Poker::FACE_DOWN &&
                    ps[b]->status() == oraku::Poker::FACE_DOWN) {
                    tap(*ps[a]->content());
                    tap(*ps[b]->content());
                }
        runtime->runFrames(12);
        ASSERT_TRUE(stepUntil([&] { return scene()->playing(); }, 24 * 3));
    }
    ASSERT_EQ(scene()->level(), 8);
    auto ps = scene()->pokers();
    tap(*ps[0]->content());
    tap(*ps[1]->content());
    runtime->runFrames(7);
    shot("level8_turning");
    scene()->clock()->setCurTime(scene()->clock()->totalTime - 1);
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneEnd"; }, 24 * 4));
    runtime->runFrames(30);
    shot("end");
    EXPECT_TRUE(host()->uiShare != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Devices, OrakuHostShots,
                         ::testing::Values(Screen{1024, 768, true, "tablet"}, Screen{1280, 800, true, "wide"},
                                           Screen{1136, 640, true, "phone_fit"}, Screen{1136, 640, false, "phone_stretch"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
