// The started app on an installation that names no leaderboard server: a game's end says once
// that the leaderboard is not set up, the result offers no board button, and no login box opens
// then or at any later end; the settings box's board button is off.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "core/KelvantoConf.h"
#include "rank/manager/RankManager.h"
#include "rank/protocol/Message.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/ui/UIManager.h"
#include "rank/ui/UITips.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/share/UIShare.h"
#include "shell/display/ui/box/BoxSetting.h"
#include "shell/display/ui/box/MenuButton.h"
#include "shell/event/vo/ShowBoxEventVO.h"
#include "shell/manager/BoxManager.h"

using namespace shell;

namespace {

class RankNotSetUp : public hosttest::HostFixture {
protected:

    void SetUp() override {
        HostFixture::SetUp();
        ::unsetenv("KV_RANK_URL");  // and no settings file is read in-process: no address at all
        shelltest::fs::remove(root / "storage" / rank::RankManager::SAVE_FILE);
    }
    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_oraku");
        if (app) app->removeFromParent();
        app.reset();
        HostFixture::TearDown();
    }
    std::string tip() {
        auto t = rank::UIManager::I().tips();
        return t ? t->text() : "";
    }
};

TEST_F(RankNotSetUp, AGameEndSaysOnceThatTheBoardIsNotSetUpAndOpensNoLoginBox) {
    boot();
    ASSERT_TRUE(startAppOnMap());
    auto& rm = rank::RankManager::I();
    ASSERT_TRUE(stepUntil([&] { return rm.ok(); }, 24));
    EXPECT_FALSE(rm.configured());
    auto& ui = rank::UIManager::I();

    ASSERT_TRUE(launch(1));
    ASSERT_TRUE(host());
    lastGame->send(contract::ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(485));
    EXPECT_EQ(tip(), rank::Message::NOT_SET_UP);
    EXPECT_FALSE(ui.box());
    EXPECT_TRUE(rm.queueList().empty());
    EXPECT_FALSE(rank::PostLoaderEx::instance().isLoading());
    ASSERT_TRUE(stepUntil([&] { return host()->uiShare != nullptr; }, 24));
    EXPECT_FALSE(host()->uiShare->offersBoard());
    ASSERT_TRUE(stepUntil([&] { return tip().empty(); }, 24 * 10));

    // Later ends, and whatever would open the login box, stay quiet.
    for (int score : {300, 900}) {
        lastGame->send(contract::ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(score));
        runtime->runFrames(3);
        EXPECT_EQ(tip(), "") << score;
    }
    rm.showLogin();
    rm.showRegister();
    EXPECT_FALSE(ui.box());
    EXPECT_TRUE(rm.queueList().empty());

    lastGame->send(contract::ZavGameEvent::EXIT_GAME);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24));
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO("BoxSetting"));
    auto setting = std::dynamic_pointer_cast<BoxSetting>(BoxManager::I().box);
    ASSERT_TRUE(setting && setting->board_btn);
    runtime->runFrames(24);
    EXPECT_FALSE(setting->board_btn->enabled());
}

}  // namespace
