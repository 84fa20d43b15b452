#pragma once
// The started app with the card game registered under its building: the road tests' fixture.
#include <gtest/gtest.h>

#include "Bot.h"
#include "HostFixture.h"
#include "OrakuFixture.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "shell/Kelvanto_Android.h"
#include "shell/display/ui/map/UIMap1.h"

namespace oktest {

using namespace shell;

class OrakuAppFixture : public hosttest::HostFixture {
protected:
    std::shared_ptr<Kelvanto_Android> app;

    void SetUp() override {
        HostFixture::SetUp();
        std::vector<std::string> names = kvsupport::sharedSounds();
        for (auto& n : oktest::gameSounds()) names.push_back(n);
        for (auto& n : names) shelltest::spit(root / "app" / "sound" / (n + ".wav"), kvsupport::silentWav(200));
    }
    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_oraku");
        if (app) app->removeFromParent();
        app.reset();
        oraku::GameSingleton::destory();
        gamebase::GameManager::I()->destoryGame();
        HostFixture::TearDown();
    }
    // The app booted on the map, the real game behind building 1.
    void startApp() {
        boot();
        UIMap1::bind();
        UIGame::bind();
        registerReal();
        app = std::make_shared<Kelvanto_Android>();
        runtime->stage().addChild(app);
        ASSERT_TRUE(stepUntil([&] { return onMap(); }, 24 * 12));
    }
    bool onMap() { return current() && current()->className() == "UIMap1"; }
    static void registerReal() {
        LoadGameManager::registerGame("Zav_oraku", [] { return std::make_shared<oraku::Zav_oraku>(); });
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
    std::shared_ptr<oraku::SceneGame> scene() {
        auto sm = gamebase::SceneManager::peek();
        return std::dynamic_pointer_cast<oraku::SceneGame>(sm ? sm->scene() : nullptr);
    }
    // Plays the game scene with the bot until it ends; frames played.
    int play(int limit) {
        oktest::Bot bot;
        int frame = 0;
        while (sceneName() == "SceneGame" && frame < limit) {
            if (frame % 3 == 0) bot.act(*gameRoot(), runtime->stage());
            runtime->step();
            ++frame;
        }
        return frame;
    }
};

}  // namespace oktest
