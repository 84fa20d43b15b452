// The leaderboard on the started app against the real kelvanto-rankd on loopback: a game ends with
// a score, the share panel's board button opens the login box, the player registers through the
// boxes by typing, the upload's tip names the rank, and
// the settings box opens the board, whose tabs switch boards, whose list scrolls and asks for the
// rows around the player.
#include <gtest/gtest.h>

#include <fstream>

#include "HostFixture.h"
#include "RankdProcess.h"
#include "support/GrownUpAnswer.h"
#include "rank/list/ListBoard.h"
#include "rank/list/ListBoardName.h"
#include "rank/manager/RankManager.h"
#include "rank/manager/PendingScores.h"
#include "rank/protocol/Message.h"
#include "rank/protocol/ObjectPool.h"
#include "rank/protocol/PostLoaderEx.h"
#include "rank/protocol/RankLib.h"
#include "rank/protocol/RankPlatform.h"
#include "rank/timer/TimerManager.h"
#include "rank/ui/BoardItem.h"
#include "rank/ui/BoxBoard.h"
#include "rank/ui/BoxLogin.h"
#include "rank/ui/BoxRegister.h"
#include "rank/ui/InputTxtItem.h"
#include "rank/ui/RankItem.h"
#include "rank/ui/TouchScreenButton.h"
#include "rank/ui/UIManager.h"
#include "rank/ui/UITips.h"
#include "shell/Kelvanto_Android.h"
#include "shell/ShellScreens.h"
#include "shell/display/ui/box/BoxSetting.h"
#include "shell/display/ui/box/MenuButton.h"
#include "shell/display/ui/map/UIMap1.h"
#include "shell/event/vo/ShowBoxEventVO.h"
#include "shell/display/ui/share/UIShare.h"
#include "shell/kest/myTools/TouchScreenButton.h"
#include "shell/manager/BoxManager.h"

using namespace shell;

namespace {

class RankRoad : public hosttest::HostFixture {
protected:
    std::unique_ptr<ranktest::RankdProcess> rankd;

    void SetUp() override {
        HostFixture::SetUp();
        dropClient();
        shelltest::fs::remove(root / "storage" / rank::RankManager::SAVE_FILE);  // not logged in yet
        {
            std::ofstream conf(root / "rankd.conf");
            conf << "argon2_ops = 1\nargon2_mem = 1048576\nlog = none\nrate_auth_per_sec = 0\n"
                 << "rate_addr_per_sec = 0\nrate_key_per_sec = 0\n";
        }
        startRankd(0);
        ASSERT_GT(rankd->port(), 0);
        ::setenv("KV_RANK_URL", rankd->url().c_str(), 1);
    }
    void TearDown() override {
        LoadGameManager::unregisterGame("Zav_oraku");
        if (app) app->removeFromParent();
        app.reset();
        HostFixture::TearDown();
        dropClient();
        rankd.reset();
    }
    void startRankd(int port) {
        rankd = std::make_unique<ranktest::RankdProcess>(
            KV_RANKD_PATH, root / "rank.db", std::vector<std::string>{"--config", (root / "rankd.conf").string()}, port);
    }
    static void dropClient() {
        rank::PostLoaderEx::reset();
        rank::ObjectPool::reset();
        rank::TimerManager::reset();
        rank::RankPlatform::I().unbind();
    }
    bool idle() { return !rank::PostLoaderEx::instance().isLoading() && !rank::UIManager::I().loading(); }
    std::string tip() {
        auto t = rank::UIManager::I().tips();
        return t ? t->text() : "";
    }
    void tapBtn(const std::shared_ptr<rank::TouchScreenButton>& b) {
        ASSERT_TRUE(b);
        tap(*b->skin());
    }
    void type(const std::shared_ptr<rank::InputTxtItem>& f, const std::string& text) {
        ASSERT_TRUE(f && f->field());
        tap(*f->field());
        ASSERT_EQ(runtime->stage().focus(), f->field());
        runtime->stage().textInput(text);
    }
    // A player registered through the protocol client before the app starts; returns the key.
    std::string registered(const std::string& user, const std::string& nick) {
        auto& lib = rank::RankLib::instance();
        lib.init("", GameConst::RANK_GAME_ID);
        std::string kid;
        lib.register_(user, "pass1234", nick, {}, [&](const rank::SRegister& r) { kid = r.Kid; });
        EXPECT_TRUE(stepUntil([&] { return !kid.empty(); }, 240)) << "registering " << user;
        lib.kid.clear();
        return kid;
    }
    // Other players on board 1 (game 1), through the protocol client before the app starts.
    void seed(int players) {
        auto& lib = rank::RankLib::instance();
        lib.init("", GameConst::RANK_GAME_ID);
        for (int i = 0; i < players; ++i) {
            bool done = false;
            lib.register_("p" + std::to_string(i) + "@seed.cn", "pass1234", "seed" + std::to_string(i), {},
                          [&](const rank::SRegister&) {
                              rank::RankLib::instance().uploadScore(GameConst::RANK_GAME_ID + 1, 1000 - i * 10, 1, false,
                                                                   {}, [&](const rank::SRank&) { done = true; });
                          });
            ASSERT_TRUE(stepUntil([&] { return done; }, 240)) << "seeding player " << i;
        }
        lib.kid.clear();
    }
};

TEST_F(RankRoad, AGameEndRegistersUploadsAndTheBoardOpensFromTheSettingsBox) {
    boot();
    seed(24);
    ASSERT_TRUE(startAppOnMap());
    auto& rm = rank::RankManager::I();
    ASSERT_TRUE(stepUntil([&] { return rm.ok(); }, 24));
    EXPECT_EQ(rm.boardList().size(), 2u);  // one board per game of the list

    // A game ends with a score and nobody is logged in: the child sees the result with the share
    // panel, whose board button is the way to the login box; nothing is queued or boxed before.
    ASSERT_TRUE(launch(1));
    ASSERT_TRUE(host());
    lastGame->send(contract::ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(485));
    auto& ui = rank::UIManager::I();
    runUntil(runtime->clock().now() + 200);
    EXPECT_FALSE(ui.box());
    EXPECT_TRUE(rm.queueList().empty());
    auto panel = host()->uiShare;
    ASSERT_TRUE(panel && panel->rank_btn);
    ASSERT_TRUE(panel->offersBoard());
    EXPECT_TRUE(panel->share_btn->content->visible);
    // The two buttons sit side by side, not over each other.
    const rt::Rect shareBox = panel->share_btn->content->getBounds(nullptr);
    const rt::Rect rankBox = panel->rank_btn->content->getBounds(nullptr);
    EXPECT_LE(rankBox.x + rankBox.width, shareBox.x);
    tap(*panel->rank_btn->content);
    auto login = std::dynamic_pointer_cast<rank::BoxLogin>(ui.box());
    ASSERT_TRUE(login);
    EXPECT_EQ(rm.queueList().size(), 1u);

    tapBtn(login->register_btn);
    // A new account is made only after a grown-up's answer.
    EXPECT_FALSE(std::dynamic_pointer_cast<rank::BoxRegister>(ui.box()));
    ASSERT_NO_FATAL_FAILURE(kvsupport::answerGrownUpCheck(*runtime));
    auto reg = std::dynamic_pointer_cast<rank::BoxRegister>(ui.box());
    ASSERT_TRUE(reg);
    type(reg->username_txt, "xiaoming@kelvanto.cn");
    type(reg->playername_txt, "小明");
    type(reg->password_txt, "secret77");
    type(reg->passwordAgain_txt, "secret77");
    tapBtn(reg->register_btn);
    ASSERT_TRUE(stepUntil([&] { return rm.loggedIn() && rm.queueList().empty() && idle() &&
                                       tip().rfind("分数提交成功", 0) == 0; }, 24 * 10));
    EXPECT_EQ(tip(), "分数提交成功，当前排名第25名");  // 24 seeded from 1000 down to 770: 485 is 25th
    EXPECT_FALSE(ui.box());
    runtime->step();
    EXPECT_FALSE(panel->offersBoard());  // logged in now: the button has done its job
    EXPECT_FALSE(logged("secret77"));

    // Back on the map, the settings box opens the board of the last game.
    lastGame->send(contract::ZavGameEvent::EXIT_GAME);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24));
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO("BoxSetting"));
    auto setting = std::dynamic_pointer_cast<BoxSetting>(BoxManager::I().box);
    ASSERT_TRUE(setting && setting->board_btn);
    runtime->runFrames(24);  // the box's entrance
    ASSERT_TRUE(setting->board_btn->enabled());
    tap(*setting->board_btn->content);
    EXPECT_TRUE(std::dynamic_pointer_cast<rank::BoxBoard>(ui.box())) << "tip: " << tip() << " last game " << GameVO::I().lastGameID;
    ASSERT_TRUE(stepUntil([&] { return idle() && std::dynamic_pointer_cast<rank::BoxBoard>(ui.box()) &&
                                       std::dynamic_pointer_cast<rank::BoxBoard>(ui.box())->listBoard->hasData(); },
                          24 * 6));
    auto board = std::dynamic_pointer_cast<rank::BoxBoard>(ui.box());
    EXPECT_EQ(board->name_txt->text(), "翻牌");
    auto list = board->listBoard;
    ASSERT_EQ(list->data()->ranks.size(), 20u);
    EXPECT_EQ(list->data()->ranks.front().playerName, "seed0");
    EXPECT_EQ(board->rankItem->data(), 25);

    // Scroll the list by a drag.
    const rt::Rect r = list->skin()->getBounds(nullptr);
    auto& s = runtime->stage();
    const float x = r.x + r.width / 2, y = r.y + r.height * 0.6f;
    s.pointerDown(x, y);
    for (int i = 1; i <= 5; ++i) {
        runtime->step();
        s.pointerMove(x, y - i * 30.0f);
    }
    s.pointerUp(x, y - 150);
    runtime->runFrames(40);
    EXPECT_LT(list->position(), -100);

    // The list around the player (rank 25 with 10 above and 9 below, as far as the board goes), the player's row in view, red.
    tapBtn(board->rankItem->button());
    ASSERT_TRUE(stepUntil([&] { return idle() && list->hasData() && list->data()->aroundMe; }, 24 * 6));
    const int mine = rank::ListBoard::mineIndex(*list->data());
    ASSERT_GE(mine, 0);
    EXPECT_EQ(list->data()->ranks[static_cast<std::size_t>(mine)].rank, 25);
    EXPECT_EQ(list->data()->ranks[static_cast<std::size_t>(mine)].topScore, 485);
    auto row = std::static_pointer_cast<rank::BoardItem>(list->itemList()[static_cast<std::size_t>(mine)]);
    EXPECT_TRUE(list->inView(row));
    EXPECT_EQ(row->name_txt->text(), "小明");
    EXPECT_EQ(row->score_txt->text(), "485");
    EXPECT_EQ(row->name_txt->format().color, rank::BoardItem::MINE_COLOR);

    // The other board's tab: an empty board, then back.
    auto tabs = board->listBoardName;
    ASSERT_TRUE(tabs->shown());
    tap(*tabs->itemList()[1]);
    ASSERT_TRUE(stepUntil([&] { return idle() && board->boardID() == 3 && list->hasData(); }, 24 * 6));
    EXPECT_EQ(board->name_txt->text(), "打地鼠");
    EXPECT_TRUE(list->data()->ranks.empty());
    EXPECT_FALSE(board->rankItem->shown());
    tap(*tabs->itemList()[0]);
    ASSERT_TRUE(stepUntil([&] { return idle() && board->boardID() == 1 && list->hasData(); }, 24 * 6));
    EXPECT_EQ(list->data()->ranks.size(), 20u);

    tapBtn(board->close_btn);
    EXPECT_FALSE(ui.box());

    // The key survived in its own file.
    std::ifstream f(root / "storage" / rank::RankManager::SAVE_FILE);
    const auto saved = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(f), {}), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["kid"], rm.kid());
}

TEST_F(RankRoad, AScoreMadeWhileTheServerIsDownReachesTheBoardWhenItIsBack) {
    boot();
    const std::string kid = registered("xiaohong@kelvanto.cn", "小红");
    ASSERT_FALSE(kid.empty());
    shelltest::spit(root / "storage" / rank::RankManager::SAVE_FILE, nlohmann::json({{"kid", kid}}).dump());
    const int port = rankd->port();
    rankd.reset();  // the server goes down; its address stays the app's

    ASSERT_TRUE(startAppOnMap());
    auto& rm = rank::RankManager::I();
    ASSERT_TRUE(stepUntil([&] { return rm.ok(); }, 24));
    ASSERT_TRUE(rm.loggedIn());

    // The round ends: the upload cannot get through, so the score is kept and the tip says so.
    ASSERT_TRUE(launch(1));
    lastGame->send(contract::ZavGameEvent::SHOW_SHARE_BUTTON, hosttest::share(640));
    ASSERT_TRUE(stepUntil([&] { return rm.pending().scores().size() == 1u && idle(); }, 24 * 8));
    EXPECT_EQ(tip(), rank::Message::SCORE_KEPT);
    EXPECT_FALSE(rank::UIManager::I().box());
    runUntil(runtime->clock().now() + 200);
    ASSERT_TRUE(host()->uiShare);
    EXPECT_FALSE(host()->uiShare->offersBoard());  // logged in: nothing for the child to do
    EXPECT_TRUE(shelltest::fs::exists(root / "storage" / rank::PendingScores::FILE_NAME));

    // The server is back; the child opens the board from the settings box. That call gets through,
    // and the kept score follows it.
    startRankd(port);
    ASSERT_EQ(rankd->port(), port);
    lastGame->send(contract::ZavGameEvent::EXIT_GAME);
    ASSERT_TRUE(stepUntil([&] { return current() && current()->className() == "UIMap1"; }, 24));
    MyEventDispatcher::I().dispatchEvent(MyEvent::SHOW_BOX, ShowBoxEventVO("BoxSetting"));
    auto setting = std::dynamic_pointer_cast<BoxSetting>(BoxManager::I().box);
    ASSERT_TRUE(setting && setting->board_btn);
    runtime->runFrames(24);
    tap(*setting->board_btn->content);
    ASSERT_TRUE(stepUntil([&] { return rm.pending().empty() && idle(); }, 24 * 8));
    EXPECT_FALSE(shelltest::fs::exists(root / "storage" / rank::PendingScores::FILE_NAME));

    // On the board: the player once, with that score.
    auto board = std::dynamic_pointer_cast<rank::BoxBoard>(rank::UIManager::I().box());
    ASSERT_TRUE(board);
    rank::RankManager::I().getRanks(1);  // the list again, now that the score is in
    ASSERT_TRUE(stepUntil([&] { return idle() && board->listBoard->hasData() && board->rankItem->data() == 1; }, 24 * 6));
    const auto& ranks = board->listBoard->data()->ranks;
    ASSERT_EQ(ranks.size(), 1u);
    EXPECT_EQ(ranks[0].playerName, "小红");
    EXPECT_EQ(ranks[0].topScore, 640);
}

}  // namespace
