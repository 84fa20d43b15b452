// The whole road on the started app: the robot walks to building 5, the host launches the
// twenty-four puzzle, the bot solves all ten puzzles, the score reaches the host with its share
// panel, and the exit box leads back to the map. The scenes are also shot on each device kind,
// with and without the host's letterboxing.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "Bot.h"
#include "HostFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/Zav_numbrel.h"
#include "games/numbrel/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Compositor.h"
#include "shell/Kelvanto_Android.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/manager/VolumeManager.h"

using namespace shell;
using contract::ZavGameEvent;

namespace {

class AppRoad : public hosttest::HostFixture {
protected:
    std::shared_ptr<Kelvanto_Android> app;

    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_numbrel");
        if (app) app->removeFromParent();
        app.reset();
        numbrel::GameSingleton::destory();
        gamebase::GameManager::I()->destoryGame();
        remote::RemoteParamsManager::I().fixGame = false;
        HostFixture::TearDown();
    }
    template <class F>
    bool stepUntil(F done, int limit) {
        for (int n = 0; n < limit && !done(); ++n) runtime->step();
        return done();
    }
    std::shared_ptr<rt::Container> gameRoot() {
        auto h = host();
        return h && h->game ? std::dynamic_pointer_cast<rt::Container>(h->game->displayObject()) : nullptr;
    }
    std::string sceneName() {
        auto sm = gamebase::SceneManager::peek();
        auto s = sm ? sm->scene() : nullptr;
        return s ? s->name() : "";
    }
    std::shared_ptr<numbrel::SceneGame> game() {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<numbrel::SceneGame>(sm ? sm->scene() : nullptr);
    }
    void shot(const std::string& name) {
        if (!runtime->compositor()) return;
        auto d = std::filesystem::path(KV_SHOTS_DIR) / "numbrel";
        std::filesystem::create_directories(d);
        EXPECT_TRUE(runtime->compositor()->screenshot((d / (name + ".png")).string()));
    }

    // The app started on a w x h screen, drawn when `render`, the map shown.
    void startApp(int w, int h, bool render) {
        for (const char* n : {"sound_b_click", "sound_b_win", "sound_b_lose", "numbrel.s_game_name", "numbrel.s_bg",
                              "numbrel.s_click", "numbrel.s_combine", "numbrel.s_clearLevel"})
            shelltest::spit(root / "app" / "sound" / (std::string(n) + ".wav"), kvsupport::silentWav(200));
        writeGameList(R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
                      R"(<play gameType="1" gameID="5" gameName="巧算二十四" subject="2" gameUrl="lib1/games/numbrel/"/></games>)");
        rt::Runtime::Options o;
        o.screenWidth = w;
        o.screenHeight = h;
        o.headless = true;
        o.render = render;
        o.assetDir = (root / "app").string();
        o.storageDir = (root / "storage").string();
        o.documentsDir = (root / "documents").string();
        runtime = std::make_unique<rt::Runtime>(o);
        UIMap1::bind();
        UIGame::bind();
        LoadGameManager::registerGame("Zav_numbrel", [] { return std::make_shared<numbrel::Zav_numbrel>(); });
        app = std::make_shared<Kelvanto_Android>();
        runtime->stage().addChild(app);
        ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    }
    // From the map's building 5 to the game's cover.
    void walkIn() {
        auto map = std::dynamic_pointer_cast<UIMap1>(current());
        ASSERT_TRUE(map);
        auto c5 = map->skinChild("c5");
        ASSERT_TRUE(c5);
        tap(*c5);
        ASSERT_TRUE(stepUntil([&] { return host() != nullptr && host()->game; }, 24 * 40));
        ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneCover"; }, 24 * 2));
    }
    void startPuzzles() {
        auto start = gameRoot()->findByName("start_btn");
        ASSERT_TRUE(start);
        tap(*start);
        ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneGame"; }, 24));
        ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick; }, 24 * 6));
    }
};

TEST_F(AppRoad, FromBuildingFiveThroughAllTenPuzzlesAndBackToTheMap) {
    startApp(1024, 768, false);
    walkIn();
    auto h = host();
    std::vector<int> shared;
    h->addEventListener(ZavGameEvent::SHOW_SHARE_BUTTON, [&](rt::Event& e) {
        if (auto* z = dynamic_cast<ZavGameEvent*>(&e))
            if (auto* v = contract::ShareButtonEventVO::read(z->data)) shared.push_back(v->score);
    }, true);
    startPuzzles();

    nbtest::Bot bot;
    int frame = 0;
    while (sceneName() == "SceneGame" && frame < 24 * 300) {
        if (gamebase::GameManager::I()->canClick) bot.act(*gameRoot(), runtime->stage());
        runtime->step();
        ++frame;
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(numbrel::GameSingleton::I()->win);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], 1000);
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));  // the host's share panel

    std::weak_ptr<rt::DisplayObject> weakRoot = h->game->displayObject();
    tap(*gameRoot()->findByName("back_btn"));
    auto yes = gameRoot()->findByName("yes_btn");
    ASSERT_TRUE(yes);
    tap(*yes);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_FALSE(numbrel::GameSingleton::peek());
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    runtime->runFrames(96);  // nothing of the game fires later
    EXPECT_EQ(current()->className(), "UIMap1");
}

struct Screen {
    int w, h;
    bool fixGame;
    const char* name;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

class AppShots : public AppRoad, public ::testing::WithParamInterface<Screen> {};

// Every scene on each device kind, for the eye; the game's box always fills the host's mask.
TEST_P(AppShots, EveryScene) {
    const Screen s = GetParam();
    remote::RemoteParamsManager::I().fixGame = s.fixGame;
    startApp(s.w, s.h, true);
    walkIn();
    runtime->runFrames(6);
    shot(std::string(s.name) + "_cover");
    startPuzzles();
    runtime->runFrames(4);
    shot(std::string(s.name) + "_game");
    nbtest::Bot bot;
    ASSERT_TRUE(bot.act(*gameRoot(), runtime->stage()));
    runtime->runFrames(14);  // the new bottle in its pot, the smoke round it
    shot(std::string(s.name) + "_combine");
    game()->clock()->setCurTime(299);
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneEnd"; }, 24 * 5));
    runtime->runFrames(30);
    shot(std::string(s.name) + "_end");
}

INSTANTIATE_TEST_SUITE_P(Devices, AppShots,
                         ::testing::Values(Screen{1024, 768, false, "tablet_1024x768"},
                                           Screen{1280, 800, false, "tablet_1280x800"},
                                           Screen{1136, 640, false, "phone_1136x640_stretched"},
                                           Screen{1136, 640, true, "phone_1136x640_letterboxed"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
