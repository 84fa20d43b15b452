#pragma once
// The started app with one mini-game registered under its building on the map: the road tests'
// fixture. A road starts the app on its map, walks the robot to the building, starts a round and,
// once the game's own bot has played it, sees the score reach the host with its share panel and
// leaves through the exit box back to the map.
//
//   class AppRoad : public kvsupport::AppRoadFixture<oraku::Zav_oraku, oraku::GameSingleton> {
//   protected:
//       AppRoad() : AppRoadFixture("Zav_oraku", 1) {}
//   };
//   TEST_F(AppRoad, Plays) {
//       writeSounds(oktest::gameSounds());
//       ASSERT_NO_FATAL_FAILURE(startApp());
//       ASSERT_NO_FATAL_FAILURE(walkIn());
//       ASSERT_NO_FATAL_FAILURE(startRound());
//       ... the bot's round, the game's own checks on `shared` ...
//       ASSERT_NO_FATAL_FAILURE(leaveToTheMap());
//       expectQuietOnTheMap(72);
//   }
//
// Needs tests/host (HostFixture.h) and tests/shell on the include path, and KV_TEST_GEN_DIR.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/GameManager.h"
#include "remote/manager/RemoteParamsManager.h"
#include "runtime/Runtime.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/manager/VolumeManager.h"
#include "support/SceneQuery.h"
#include "support/SilentWav.h"

namespace kvsupport {

template <class Zav, class Singleton>
class AppRoadFixture : public hosttest::HostFixture {
protected:
    // `zavName` is the name the game registers under; `building` the map's building (cN) for it.
    AppRoadFixture(std::string zavName, int building) : zavName_(std::move(zavName)), building_(building) {}

    std::vector<int> shared;  // each SHOW_SHARE_BUTTON's score that reached the host, in order

    void TearDown() override {
        shell::LoadGameManager::unregisterGame(zavName_);
        if (app) app->removeFromParent();
        app.reset();
        Singleton::destory();
        gamebase::GameManager::I()->destoryGame();
        remote::RemoteParamsManager::I().fixGame = false;
        HostFixture::TearDown();
    }

    // Short silent sounds for the framework's shared names and the game's own.
    void writeSounds(const std::vector<std::string>& gameSounds) {
        std::vector<std::string> all = sharedSounds();
        all.insert(all.end(), gameSounds.begin(), gameSounds.end());
        for (auto& n : all) shelltest::spit(root / "app" / "sound" / (n + ".wav"), silentWav(200));
    }
    void registerGame() {
        shell::LoadGameManager::registerGame(zavName_, [] { return std::make_shared<Zav>(); });
    }
    // A runtime drawn on a w x h screen, for screenshots; startApp() then runs on it.
    void bootDrawn(int w, int h) {
        runtime = std::make_unique<rt::Runtime>(headlessOptions(w, h, true));
        ASSERT_TRUE(runtime->compositor());
    }

    // The app booted (unless a runtime was made already) and shown on its map.
    void startApp() {
        if (!runtime) boot();
        shell::ShellScreens::bindAll();
        registerGame();
        app = std::make_shared<shell::Kelvanto_Android>();
        runtime->stage().addChild(app);
        ASSERT_TRUE(stepUntil([&] { return onMap(); }, 24 * 12));
    }
    // The robot walks from the map to the building; the host shows the game's cover, and the
    // share button's scores are recorded in `shared` from then on.
    void walkIn(int hostLimit = 24 * 30, int coverLimit = 24) {
        auto map = std::dynamic_pointer_cast<shell::UIMap1>(current());
        ASSERT_TRUE(map);
        auto door = map->skinChild("c" + std::to_string(building_));
        ASSERT_TRUE(door);
        tap(*door);
        ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, hostLimit));
        auto h = host();
        ASSERT_TRUE(h->game);
        ASSERT_TRUE(std::dynamic_pointer_cast<Zav>(h->game));
        h->addEventListener(contract::ZavGameEvent::SHOW_SHARE_BUTTON, [this](rt::Event& e) {
            if (auto* z = dynamic_cast<contract::ZavGameEvent*>(&e))
                if (auto* v = contract::ShareButtonEventVO::read(z->data)) shared.push_back(v->score);
        }, true);
        ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneCover" && gameRoot()->findByName("start_btn"); }, coverLimit));
    }
    // The cover's start button: the game scene comes, and after its countdown takes taps.
    void startRound(int countdownLimit = 24 * 6) {
        auto start = gameRoot()->findByName("start_btn");
        ASSERT_TRUE(start);
        tap(*start);
        ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneGame"; }, 24));
        ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick; }, countdownLimit));
    }
    // After the round: the host's share panel shows, the exit box leads back to the map with the
    // map's music, and the game is gone.
    void leaveToTheMap() {
        auto h = host();
        ASSERT_TRUE(h);
        ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));
        std::weak_ptr<rt::DisplayObject> weakRoot = h->game->displayObject();
        ASSERT_TRUE(leaveThroughTheExitBox());
        EXPECT_TRUE(weakRoot.expired());
        EXPECT_FALSE(Singleton::peek());
        EXPECT_TRUE(shell::VolumeManager::I().isPlaying("bg1"));
    }
    // Nothing of the game fires later: still on the map after `frames`.
    void expectQuietOnTheMap(int frames) {
        runtime->runFrames(frames);
        ASSERT_TRUE(current());
        EXPECT_EQ(current()->className(), "UIMap1");
    }
    // The back button, then yes in the exit box: whether the map is shown.
    bool leaveThroughTheExitBox() {
        auto game = gameRoot();
        auto back = game ? game->findByName("back_btn") : nullptr;
        if (!back) return false;
        tap(*back);
        auto yes = gameRoot() ? gameRoot()->findByName("yes_btn") : nullptr;
        if (!yes) return false;
        tap(*yes);
        return onMap();
    }

    bool onMap() { return current() && current()->className() == "UIMap1"; }
    std::shared_ptr<rt::Container> gameRoot() {
        auto h = host();
        return h && h->game ? std::dynamic_pointer_cast<rt::Container>(h->game->displayObject()) : nullptr;
    }
    std::string sceneName() { return kvsupport::sceneName(); }
    template <class Scene>
    std::shared_ptr<Scene> sceneAs() {
        return kvsupport::sceneAs<Scene>();
    }

private:
    std::string zavName_;
    int building_;
};

}  // namespace kvsupport
