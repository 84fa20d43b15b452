// The whole road on the started app: the robot walks to building 2, the host launches the plane
// shooter, the bot survives a whole 120 s round to the end scene, the score reaches the host with
// the share panel, and the player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include "Bot.h"
#include "HostFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/Zav_skyvek.h"
#include "games/skyvek/parts/Tool.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/SceneManager.h"
#include "shell/Kelvanto_Android.h"
#include "shell/display/ui/map/UIMap1.h"
#include "support/SilentWav.h"

using namespace shell;
using contract::ZavGameEvent;

namespace {

class AppRoad : public hosttest::HostFixture {
protected:
    std::shared_ptr<Kelvanto_Android> app;

    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_skyvek");
        if (app) app->removeFromParent();
        app.reset();
        skyvek::GameSingleton::destory();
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

TEST_F(AppRoad, FromBuildingTwoThroughAWholeRoundAndBackToTheMap) {
    for (const char* n : {"sound_b_click", "sound_b_click2", "sound_b_win", "sound_b_lose", "skyvek.s_game_name",
                          "skyvek.s_bg", "skyvek.s_hurt0", "skyvek.s_hurt1", "skyvek.s_explode", "skyvek.s_effect"})
        shelltest::spit(root / "app" / "sound" / (std::string(n) + ".wav"), kvsupport::silentWav(200));

    boot();
    writeGameList(shelltest::slurp(KV_GAME_LIST));  // the shipped list, with building 2
    UIMap1::bind();
    UIGame::bind();
    LoadGameManager::registerGame("Zav_skyvek", [] { return std::make_shared<skyvek::Zav_skyvek>(); });
    app = std::make_shared<Kelvanto_Android>();
    runtime->stage().addChild(app);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);

    auto c2 = map->skinChild("c2");
    ASSERT_TRUE(c2);
    tap(*c2);
    ASSERT_TRUE(stepUntil([&] { return host() != nullptr; }, 24 * 30));
    auto h = host();
    ASSERT_TRUE(h->game);
    ASSERT_TRUE(std::dynamic_pointer_cast<skyvek::Zav_skyvek>(h->game));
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
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(gs->win) << "destroyed after " << (runtime->clock().now() - startedAt) << " ms";
    EXPECT_GE(runtime->clock().now() - startedAt, 120000.0 - 100);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_GT(shared[0], 0);
    EXPECT_EQ(shared[0], skyvek::GameSingleton::I()->gameScore);
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));

    std::weak_ptr<rt::DisplayObject> weakRoot = h->game->displayObject();
    tap(*gameRoot()->findByName("back_btn"));
    auto yes = gameRoot()->findByName("yes_btn");
    ASSERT_TRUE(yes);
    tap(*yes);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_FALSE(skyvek::GameSingleton::peek());
    runtime->runFrames(72);
    EXPECT_EQ(current()->className(), "UIMap1");
}

}  // namespace
