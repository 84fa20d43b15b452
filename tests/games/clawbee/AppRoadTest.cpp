// The road on the started app: the robot walks to building 7, the host launches the fishing claw,
// the bot plays all five levels (or lets the clock run out), the score reaches the host with its
// share panel, and the exit box leads back to the map. Also every scene through the host's fit on
// each device kind, with and without letterboxing, and a monkey on the started app.
#include <gtest/gtest.h>

#include <algorithm>

#include "Bot.h"
#include "ClawbeeFixture.h"
#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/Zav_clawbee.h"
#include "games/clawbee/scenes/SceneEnd.h"
#include "games/clawbee/scenes/SceneLose.h"
#include "games/clawbee/vo/ScoreListVO.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Compositor.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/Random.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/vo/GameVO.h"
#include "support/AppRoadFixture.h"
#include "support/DigitCheck.h"
#include "support/Shots.h"

using namespace shell;

namespace {

class AppRoad : public kvsupport::AppRoadFixture<clawbee::Zav_clawbee, clawbee::GameSingleton> {
protected:
    AppRoad() : AppRoadFixture("Zav_clawbee", 7) {}

    // The app started on its map, with the shipped game list.
    void startOnTheShippedList() {
        writeSounds(cbtest::gameSounds());
        writeGameList(shelltest::slurp(std::string(KV_SOURCE_DIR) + "/assets/data/games.xml"));
        ASSERT_NO_FATAL_FAILURE(startApp());
    }
};

TEST_F(AppRoad, FromBuildingSevenThroughAllFiveLevelsToTheEndSceneAndBackToTheMap) {
    ASSERT_NO_FATAL_FAILURE(startOnTheShippedList());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    EXPECT_EQ(GameVO::I().lastGameID, 7);
    ASSERT_NO_FATAL_FAILURE(startRound());

    cbtest::Bot bot;
    int frame = 0;
    while (sceneName() == "SceneGame" && frame < 24 * 60 * 6) {
        bot.act(*gameRoot(), runtime->stage());
        runtime->step();
        ++frame;
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GE(shared[0], 6400);
    EXPECT_EQ(shared[0], clawbee::GameSingleton::I()->gameScore);

    ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
    EXPECT_TRUE(clawbee::Fish::list().empty());
    expectQuietOnTheMap(72);
}

TEST_F(AppRoad, FromBuildingSevenTheClockRunsOutIntoTheLoseScene) {
    ASSERT_NO_FATAL_FAILURE(startOnTheShippedList());
    ASSERT_NO_FATAL_FAILURE(walkIn());
    tap(*gameRoot()->findByName("start_btn"));
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneLose"; }, 24 * 70));
    EXPECT_TRUE(shared.empty());
    EXPECT_FALSE(host()->uiShare);
    ASSERT_TRUE(leaveThroughTheExitBox());
    expectQuietOnTheMap(48);
}

// Random taps, drags and back-key presses 2.1 s or more apart, through whole rounds: every round
// ends in a result scene or on the map, and then the monkey walks back in from the map.
TEST_F(AppRoad, AMonkeyPlaysRoundsFromTheMapWithoutGettingStuck) {
    ASSERT_NO_FATAL_FAILURE(startOnTheShippedList());
    for (std::uint64_t seed : {3u, 17u, 41u}) {
        SCOPED_TRACE(seed);
        if (!host()) {
            ASSERT_NO_FATAL_FAILURE(walkIn());
        }
        rt::Random rnd(seed);
        auto tapStart = [&] {
            if (auto s = gameRoot() ? gameRoot()->findByName("start_btn") : nullptr) tap(*s);
        };
        tapStart();
        const int bound = 24 * 60 * 6 + 24 * 20;  // five full levels and the banners
        int frame = 0, nextKey = 0, boxFrames = 0;
        bool ended = false;
        while (frame < bound && !ended) {
            double r = rnd.next();
            float x = static_cast<float>(rnd.next() * 1024), y = static_cast<float>(rnd.next() * 768);
            if (r < 0.08) {
                runtime->stage().pointerDown(x, y);
                runtime->stage().pointerUp(x, y);
            } else if (r < 0.12) {
                // A drag: down, a few moves, up somewhere else.
                runtime->stage().pointerDown(x, y);
                for (int i = 0; i < 4; ++i) {
                    runtime->step();
                    ++frame;
                    runtime->stage().pointerMove(x + 20.f * static_cast<float>(i), y + 10.f * static_cast<float>(i));
                }
                runtime->stage().pointerUp(static_cast<float>(rnd.next() * 1024), static_cast<float>(rnd.next() * 768));
            } else if (r < 0.125 && frame >= nextKey) {
                runtime->stage().keyDown(rt::KeyboardEvent::BACK);
                runtime->stage().keyUp(rt::KeyboardEvent::BACK);
                nextKey = frame + 24 * 21 / 10 + 1;
            } else if (r < 0.3) {
                // Hold the finger for a while: the claw shoots out.
                runtime->stage().pointerDown(512, 500);
                int hold = 5 + static_cast<int>(rnd.next() * 30);
                for (int i = 0; i < hold; ++i, ++frame) runtime->step();
                runtime->stage().pointerUp(512, 500);
            }
            runtime->step();
            ++frame;
            if (!current()) break;
            // While the exit box is open the game stands still: that time does not count, and after
            // a while the monkey answers it like a child who wants to go on.
            auto game = gameRoot();
            auto no = game ? game->findByName("no_btn") : nullptr;
            if (no && no->stage()) {
                --frame;
                if (++boxFrames > 24 * 5) {
                    tap(*no);
                    boxFrames = 0;
                }
            } else {
                boxFrames = 0;
            }
            std::string s = sceneName();
            ended = !host() || s == "SceneEnd" || s == "SceneLose";
            if (host() && s == "SceneCover") tapStart();
        }
        ASSERT_TRUE(ended) << "stuck in " << sceneName() << " after " << frame << " frames";
        ASSERT_TRUE(current());
        if (host()) {
            // An exit box the monkey opened is answered; otherwise open it.
            runtime->runFrames(24);
            if (auto yes = gameRoot()->findByName("yes_btn"); yes && yes->stage()) {
                tap(*yes);
            } else {
                ASSERT_TRUE(leaveThroughTheExitBox()) << sceneName();
            }
        }
        runtime->runFrames(24);
        ASSERT_EQ(current()->className(), "UIMap1");
    }
}

// Every scene as the host shows it on the three device kinds, and letterboxed or stretched.
struct Device {
    int w, h;
    bool fixGame;
    friend void PrintTo(const Device& d, std::ostream* os) {
        *os << d.w << "x" << d.h << (d.fixGame ? " kept in proportion" : " stretched");
    }
};
class Screens : public hosttest::HostFixture, public ::testing::WithParamInterface<Device> {
protected:
    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_clawbee");
        clawbee::GameSingleton::destory();
        gamebase::GameManager::I()->destoryGame();
        remote::RemoteParamsManager::I().fixGame = false;
        HostFixture::TearDown();
    }
    void shoot(const std::string& name) {
        const auto p = GetParam();
        ASSERT_TRUE(runtime->compositor());
        kvsupport::shot(*runtime, "clawbee/devices",
                        std::to_string(p.w) + "x" + std::to_string(p.h) + (p.fixGame ? "_fit_" : "_stretch_") + name);
    }
    std::string sceneName() { return kvsupport::sceneName(); }
};

TEST_P(Screens, EverySceneThroughTheHostsFit) {
    const auto p = GetParam();
    for (auto& n : kvsupport::sharedSounds())
        shelltest::spit(root / "app" / "sound" / (n + ".wav"), kvsupport::silentWav(200));
    runtime = std::make_unique<rt::Runtime>(headlessOptions(p.w, p.h, true));
    shell::AppVO::initScreen(p.w, p.h);
    screens = std::make_shared<rt::Container>();
    // Fitted to the screen as the app's root is: one scale, centred.
    const float k = std::min(float(p.w) / float(shell::AppVO::STAGE_WIDTH), float(p.h) / float(shell::AppVO::STAGE_HEIGHT));
    screens->scaleX = screens->scaleY = k;
    screens->x = (float(p.w) - float(shell::AppVO::STAGE_WIDTH) * k) / 2;
    screens->y = (float(p.h) - float(shell::AppVO::STAGE_HEIGHT) * k) / 2;
    runtime->stage().addChild(screens);
    WindowManager::I().setContent(screens);
    ShellScreens::bindAll();
    WindowManager::bindUI("UIMap1", [] { return std::make_shared<hosttest::FakeMap>(); });
    WindowManager::I().showUI("UIMap1");
    remote::RemoteParamsManager::I().fixGame = p.fixGame;
    LoadGameManager::registerGame("Zav_clawbee", [] { return std::make_shared<clawbee::Zav_clawbee>(); });
    GameVO::I().playList[1][7] = PlayVO{1, 7, "海底抓抓乐", 0, "lib1/games/clawbee/"};
    ASSERT_TRUE(launch(7));
    ASSERT_TRUE(host());
    runtime->runFrames(3);
    ASSERT_EQ(sceneName(), "SceneCover");
    shoot("cover");
    auto game = std::dynamic_pointer_cast<rt::Container>(host()->game->displayObject());
    tap(*game->findByName("start_btn"));
    runtime->runFrames(24 * 5);
    cbtest::Bot bot;
    for (int i = 0; i < 24 * 12; ++i) {
        bot.act(*game, runtime->stage());
        runtime->step();
    }
    // The score and the target at the spacing of 22: four glyphs that do not touch.
    for (const char* name : {"score_mc", "targetScore_mc"}) {
        auto mc = std::dynamic_pointer_cast<rt::Container>(game->findByName(name));
        ASSERT_TRUE(mc);
        auto digits = std::dynamic_pointer_cast<rt::Container>(mc->findByName("UIScore"));
        ASSERT_TRUE(digits);
        kvsupport::expectDigitsApart(*digits, name);
    }
    shoot("game");
    gamebase::GameController::I()->showScene<clawbee::SceneEnd>(clawbee::ScoreListVO{{}, {1, 2, 2, 3, 4, 4, 4}}.wrap());
    runtime->runFrames(30);
    shoot("end");
    gamebase::GameController::I()->showScene<clawbee::SceneLose>();
    runtime->runFrames(30);
    shoot("lose");
}

INSTANTIATE_TEST_SUITE_P(Devices, Screens,
                         ::testing::Values(Device{1024, 768, true}, Device{1280, 800, true}, Device{1280, 800, false},
                                           Device{1136, 640, true}, Device{1136, 640, false},
                                           Device{1920, 1080, true}),
                         [](const ::testing::TestParamInfo<Device>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) +
                                    (i.param.fixGame ? "_letterboxed" : "_stretched");
                         });

}  // namespace
