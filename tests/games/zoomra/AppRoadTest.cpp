// The whole road on the started app: the robot walks to building 4, the host launches the traffic
// game, the bot keeps the crossing clear for a while and then lets a crash happen, the end scene
// follows 4000 ms after the collision, the positive score reaches the host with the share panel,
// and the player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include "Bot.h"
#include "HostFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/Zav_zoomra.h"
#include "games/zoomra/parts/Car.h"
#include "games/zoomra/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/SceneManager.h"
#include "shell/Kelvanto_Android.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/manager/VolumeManager.h"
#include "support/SilentWav.h"

using namespace shell;
using contract::ZavGameEvent;

namespace {

class AppRoad : public hosttest::HostFixture {
protected:
    std::shared_ptr<Kelvanto_Android> app;

    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_zoomra");
        if (app) app->removeFromParent();
        app.reset();
        zoomra::GameSingleton::destory();
        gamebase::GameManager::I()->destoryGame();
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
    std::shared_ptr<zoomra::SceneGame> game() {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<zoomra::SceneGame>(sm ? sm->scene() : nullptr);
    }
    std::string sceneName() {
        auto sm = gamebase::SceneManager::peek();
        auto s = sm ? sm->scene() : nullptr;
        return s ? s->name() : "";
    }
};

TEST_F(AppRoad, FromBuildingFourToACrashTheEndSceneAndBackToTheMap) {
    for (const char* n : {"sound_b_click", "sound_b_click2", "sound_b_win", "zoomra.s_game_name", "zoomra.s_bg",
                          "zoomra.s_accelerate", "zoomra.s_crash", "zoomra.s_engine"})
        shelltest::spit(root / "app" / "sound" / (std::string(n) + ".wav"), kvsupport::silentWav(200));
    writeGameList(R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
                  R"(<play gameType="1" gameID="4" gameName="交通小车" gameUrl="g4/"/></games>)");

    boot();
    UIMap1::bind();
    UIGame::bind();
    LoadGameManager::registerGame("Zav_zoomra", [] { return std::make_shared<zoomra::Zav_zoomra>(); });
    app = std::make_shared<Kelvanto_Android>();
    runtime->stage().addChild(app);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);

    auto c4 = map->skinChild("c4");
    ASSERT_TRUE(c4);
    tap(*c4);
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30));
    auto h = host();
    ASSERT_TRUE(h->game);
    std::vector<int> shared;
    h->addEventListener(ZavGameEvent::SHOW_SHARE_BUTTON, [&](rt::Event& e) {
        if (auto* z = dynamic_cast<ZavGameEvent*>(&e))
            if (auto* v = contract::ShareButtonEventVO::read(z->data)) shared.push_back(v->score);
    }, true);

    auto start = gameRoot()->findByName("start_btn");
    ASSERT_TRUE(start);
    tap(*start);
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneGame"; }, 24));
    ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick; }, 24 * 6));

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
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));  // the host's share panel

    std::weak_ptr<rt::DisplayObject> weakRoot = h->game->displayObject();
    tap(*gameRoot()->findByName("back_btn"));
    auto yes = gameRoot()->findByName("yes_btn");
    ASSERT_TRUE(yes);
    tap(*yes);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_FALSE(zoomra::GameSingleton::peek());
    EXPECT_TRUE(zoomra::Car::list().empty());
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    runtime->runFrames(72);  // nothing of the game fires later
    EXPECT_EQ(current()->className(), "UIMap1");
}

}  // namespace
