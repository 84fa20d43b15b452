// The whole road on the started app: the robot walks to building 6, the host launches the turtle
// game, the bot clears all five levels, the score reaches the host with the share panel, and the
// player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include "Bot.h"
#include "HostFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "games/shellop/GameSingleton.h"
#include "games/shellop/Zav_shellop.h"
#include "games/shellop/parts/Fish.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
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
        LoadGameManager::unregisterGame("Zav_shellop");
        if (app) app->removeFromParent();
        app.reset();
        shellop::GameSingleton::destory();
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
    std::string sceneName() {
        auto sm = gamebase::SceneManager::peek();
        auto s = sm ? sm->scene() : nullptr;
        return s ? s->name() : "";
    }
};

TEST_F(AppRoad, FromBuildingSixThroughFiveLevelsAndBackToTheMap) {
    for (const char* n : {"sound_b_click", "sound_b_click2", "sound_b_win", "sound_b_lose", "shellop.s_game_name",
                          "shellop.s_bg", "shellop.s_pass_level", "shellop.s_hit", "shellop.s_match"})
        shelltest::spit(root / "app" / "sound" / (std::string(n) + ".wav"), kvsupport::silentWav(200));
    writeGameList(R"(<?xml version="1.0" encoding="utf-8"?><games><app appName="测试乐园"/>)"
                  R"(<play gameType="1" gameID="6" gameName="海龟吐泡泡" subject="0" gameUrl="lib1/games/shellop/"/></games>)");
    boot();
    UIMap1::bind();
    UIGame::bind();
    LoadGameManager::registerGame("Zav_shellop", [] { return std::make_shared<shellop::Zav_shellop>(); });
    app = std::make_shared<Kelvanto_Android>();
    runtime->stage().addChild(app);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);

    auto c6 = map->skinChild("c6");
    ASSERT_TRUE(c6);
    tap(*c6);
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30));
    auto h = host();
    ASSERT_TRUE(h->game);
    ASSERT_TRUE(std::dynamic_pointer_cast<shellop::Zav_shellop>(h->game));
    std::vector<int> shared;
    h->addEventListener(ZavGameEvent::SHOW_SHARE_BUTTON, [&](rt::Event& e) {
        if (auto* z = dynamic_cast<ZavGameEvent*>(&e))
            if (auto* v = contract::ShareButtonEventVO::read(z->data)) shared.push_back(v->score);
    }, true);

    ASSERT_TRUE(stepUntil([&] { return gameRoot() && gameRoot()->findByName("start_btn"); }, 24));
    tap(*gameRoot()->findByName("start_btn"));
    ASSERT_TRUE(stepUntil([&] { return sceneName() == "SceneGame"; }, 24));
    ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick; }, 24 * 6));

    sltest::Bot bot;
    int frame = 0, levels = 1;
    while (sceneName() == "SceneGame" && frame < 24 * 60 * 9) {
        bot.look(*gameRoot());
        bot.act(runtime->stage());
        runtime->step();
        ++frame;
        auto sm = gamebase::SceneManager::peek();
        if (auto g = std::dynamic_pointer_cast<shellop::SceneGame>(sm ? sm->scene() : nullptr)) levels = g->step();
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(levels, 5);
    EXPECT_TRUE(shellop::GameSingleton::I()->win);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GT(shared[0], 0);
    EXPECT_EQ(shared[0], shellop::GameSingleton::I()->gameScore);
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));  // the host's share panel

    std::weak_ptr<rt::DisplayObject> weakRoot = h->game->displayObject();
    tap(*gameRoot()->findByName("back_btn"));
    auto yes = gameRoot()->findByName("yes_btn");
    ASSERT_TRUE(yes);
    tap(*yes);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_FALSE(shellop::GameSingleton::peek());
    EXPECT_TRUE(shellop::Fish::list().empty());
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    runtime->runFrames(72);  // nothing of the game fires later
    EXPECT_EQ(current()->className(), "UIMap1");
}

}  // namespace
