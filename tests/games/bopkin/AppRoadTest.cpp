// The whole road on the started app: the robot walks to building 3, the host launches the word
// whack-a-mole game, the bot plays a full round, the positive score reaches the host, and the
// player leaves through the exit box back to the map.
#include <gtest/gtest.h>

#include "Bot.h"
#include "HostFixture.h"
#include "contract/ShareButtonEventVO.h"
#include "contract/ZavGameEvent.h"
#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/Zav_bopkin.h"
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
        LoadGameManager::unregisterGame("Zav_bopkin");
        if (app) app->removeFromParent();
        app.reset();
        bopkin::GameSingleton::destory();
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

TEST_F(AppRoad, FromBuildingThreeThroughAWholeRoundAndBackToTheMap) {
    for (const char* n : {"sound_b_click", "sound_b_star", "sound_b_win", "bopkin.s_game_name", "bopkin.s_bg",
                          "bopkin.s_next_word", "bopkin.s_right", "bopkin.s_wrong"})
        shelltest::spit(root / "app" / "sound" / (std::string(n) + ".wav"), kvsupport::silentWav(200));
    const std::string bank = shelltest::slurp(KV_BOPKIN_BANK);
    shelltest::spit(root / "app" / "lib1" / "que" / "chengyu" / "word.txt", bank);

    boot();
    UIMap1::bind();
    UIGame::bind();
    LoadGameManager::registerGame("Zav_bopkin", [] { return std::make_shared<bopkin::Zav_bopkin>(); });
    app = std::make_shared<Kelvanto_Android>();
    runtime->stage().addChild(app);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24 * 12));
    auto map = std::dynamic_pointer_cast<UIMap1>(current());
    ASSERT_TRUE(map);

    auto c3 = map->skinChild("c3");
    ASSERT_TRUE(c3);
    tap(*c3);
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
    ASSERT_TRUE(stepUntil([&] { return gamebase::GameManager::I()->canClick; }, 24 * 5));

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
    ASSERT_TRUE(stepUntil([&] { return h->uiShare != nullptr; }, 10));  // the host's share panel

    std::weak_ptr<rt::DisplayObject> weakRoot = h->game->displayObject();
    tap(*gameRoot()->findByName("back_btn"));
    auto yes = gameRoot()->findByName("yes_btn");
    ASSERT_TRUE(yes);
    tap(*yes);
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->className(), "UIMap1");
    EXPECT_TRUE(weakRoot.expired());
    EXPECT_FALSE(bopkin::GameSingleton::peek());
    EXPECT_TRUE(VolumeManager::I().isPlaying("bg1"));
    runtime->runFrames(72);  // nothing of the game fires later
    EXPECT_EQ(current()->className(), "UIMap1");
}

}  // namespace
