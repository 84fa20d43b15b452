// The leaderboard manager on a headless runtime against a stand-in server: the login guard and its
// queue, the save file, the tips of every ending, and what the boxes ask for.
#include <sys/stat.h>

#include <fstream>

#include "RankUiFixture.h"
#include "rank/protocol/Message.h"
#include "rank/ui/BoxBoard.h"
#include "rank/ui/BoxLogin.h"
#include "rank/ui/BoxRegister.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"

using namespace rank;
using ranktest::Reply;

namespace {

// The default key is distinctive text, so that a test can search the log for it and recognise it
// in later requests.
nlohmann::json loginAnswer(const std::string& kid = "k-7f3a") {
    return {{"state", 0}, {"type", 5}, {"Kid", kid}, {"playerId", "7"}, {"playerName", "小明"}};
}

class RankManagerTest : public ranktest::RankUiFixture {
protected:
    // Null when no box or another kind of box is open, so it also serves as the check for an open
    // login box.
    std::shared_ptr<BoxLogin> loginBox() { return std::dynamic_pointer_cast<BoxLogin>(ui().box()); }
    // Needs the login box to be open. The assertion leaves just this helper, so the calling test
    // carries on after a failure here.
    void logIn(const std::string& user = "kid@example.com", const std::string& pass = "secret77") {
        auto b = loginBox();
        ASSERT_TRUE(b);
        type(b->username_txt, user);
        type(b->password_txt, pass);
        tap(b->login_btn);
    }
    // A missing file reads as an empty string.
    std::string saved() {
        std::ifstream f(dir / "storage" / RankManager::SAVE_FILE);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(RankManagerTest, AnUploadWithoutAKeyWaitsForTheLoginAndThenGoesOut) {
    auto& m = start();
    // Replies are used in order of arrival: the first request, the login, gets the first one and
    // the upload the second.
    server->script({Reply::answer(loginAnswer()), Reply::answer({{"state", 0}, {"type", 3}, {"rank", 4}})});
    m.uploadScore(2, 120);
    ASSERT_TRUE(loginBox());
    EXPECT_EQ(m.queueList().size(), 1u);
    EXPECT_TRUE(ui().dimmed());
    // Gives a request that ignored the login guard time to go out before the count is checked.
    runtime->runFrames(3);
    EXPECT_EQ(server->count(), 0u);

    logIn();
    EXPECT_TRUE(ui().blocked());  // login shows a blocking indicator
    // count() rises when a request arrives, not when it is answered. Without the check for an idle
    // loader, the tip could be read before the upload's answer was handled.
    ASSERT_TRUE(runUntil([&] { return server->count() == 2 && !PostLoaderEx::instance().isLoading(); }, 96));
    runtime->runFrames(2);
    EXPECT_FALSE(ui().box());
    EXPECT_FALSE(ui().loading());
    EXPECT_TRUE(m.queueList().empty());
    // The upload's tip replaced the login tip.
    EXPECT_EQ(tipText(), "分数提交成功，当前排名第4名");
    auto sent = server->received();
    EXPECT_EQ(sent[0]["type"], 5);
    EXPECT_EQ(sent[1]["type"], 3);
    // The manager's board 2 is sent as id 50002. The key below came with the login, so a waiting
    // upload takes its key when it is sent, not when it was asked for.
    EXPECT_EQ(sent[1]["id"], 50002);
    EXPECT_EQ(sent[1]["score"], 120);
    EXPECT_EQ(sent[1]["keyId"], "k-7f3a");

    // The key is stored in its own file, readable by the owner alone, and never logged.
    EXPECT_EQ(nlohmann::json::parse(saved()), nlohmann::json({{"kid", "k-7f3a"}}));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "storage" / RankManager::SAVE_FILE).c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(logContains("k-7f3a"));
    EXPECT_FALSE(logContains("secret77"));
}

TEST_F(RankManagerTest, TheCloseButtonDropsTheWaitingCalls) {
    auto& m = start();
    m.uploadScore(1, 50);
    m.getRanks(2);
    ASSERT_EQ(m.queueList().size(), 2u);
    // Closing gives up the login, so both waiting calls go with it; otherwise a later login would
    // send an old score.
    tap(loginBox()->close_btn);
    EXPECT_TRUE(m.queueList().empty());
    EXPECT_FALSE(ui().box());
    EXPECT_FALSE(ui().dimmed());

    server->script({Reply::answer(loginAnswer())});
    m.showLogin();
    logIn();
    ASSERT_TRUE(runUntil([&] { return m.loggedIn(); }, 96));
    // Extra frames in which a call wrongly kept in the queue would be sent and raise the count.
    runtime->runFrames(12);
    EXPECT_EQ(server->count(), 1u);  // the login alone: nothing old went out
    EXPECT_EQ(tipText(), Message::LOGIN_RESULT);
}

TEST_F(RankManagerTest, ASaveThatIsNotJsonLeavesThePlayerLoggedOutButTheClientUsable) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // start() reads it.
    std::ofstream(dir / "storage" / RankManager::SAVE_FILE) << "kid=abc; not json";
    auto& m = start();
    EXPECT_TRUE(m.ok());
    EXPECT_FALSE(m.loggedIn());
    // A call that needs a key still leads to the login box, so the broken file did not disable the
    // manager.
    m.getRanks(1);
    EXPECT_TRUE(loginBox());
}

TEST_F(RankManagerTest, AStoredKeyIsUsedAtOnce) {
    std::ofstream(dir / "storage" / RankManager::SAVE_FILE) << R"({"kid":"stored-key"})";
    auto& m = start();
    server->script({Reply::answer({{"state", 0}, {"type", 3}, {"rank", 1}})});
    // The last argument switches off the tip, which the rank in the answer would otherwise bring
    // up.
    m.uploadScore(1, 10, false);
    EXPECT_FALSE(ui().box());
    ASSERT_TRUE(runUntil([&] { return server->count() == 1 && !PostLoaderEx::instance().isLoading(); }, 48));
    EXPECT_EQ(server->received()[0]["keyId"], "stored-key");
    runtime->step();
    EXPECT_FALSE(ui().tips());  // tips off
}

// boot() brings up the runtime without initialising the manager. Until then its calls open no box,
// queue nothing and send nothing; only the registered board is kept.
TEST_F(RankManagerTest, NothingHappensBeforeInit) {
    boot();
    auto& m = RankManager::I();
    m.registerRank(1, "翻牌");
    m.showLogin();
    m.uploadScore(1, 10);
    m.showTips("x");
    runtime->runFrames(4);
    // peek() may return null, so both a UI that does not exist and one without a box pass.
    EXPECT_FALSE(UIManager::peek() && UIManager::peek()->box());
    EXPECT_TRUE(m.queueList().empty());
    EXPECT_EQ(server->count(), 0u);
    EXPECT_EQ(m.boardList().size(), 1u);
}

TEST_F(RankManagerTest, GetRanksWhileLoggedOutOpensTheBoardAfterTheLogin) {
    auto& m = start();
    nlohmann::json ranks = {{"state", 0}, {"type", 4}, {"len", 2},
                            {"ranks", {{{"playerId", "9"}, {"rank", 2}, {"playerName", "乙"}, {"topScore", 80}},
                                       {{"playerId", "7"}, {"rank", 1}, {"playerName", "小明"}, {"topScore", 99}}}},
                            {"myRank", {{"playerId", "7"}, {"rank", 1}, {"playerName", "小明"}, {"topScore", 99}}}};
    server->script({Reply::answer(loginAnswer()), Reply::answer(ranks)});
    m.getRanks(2);
    logIn();
    // The login box is open first, so the wait asks for the board box by type, and then for the
    // answer to its request.
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<BoxBoard>(ui().box()) && server->count() == 2 &&
                                      !PostLoaderEx::instance().isLoading(); }, 96));
    runtime->step();
    auto board = std::dynamic_pointer_cast<BoxBoard>(ui().box());
    EXPECT_EQ(board->boardID(), 2);
    // The answer holds no board name; the title comes from the name registered for board 2.
    EXPECT_EQ(board->name_txt->text(), "打地鼠");
    auto sent = server->received()[1];
    EXPECT_EQ(sent["type"], 4);
    EXPECT_EQ(sent["id"], 50002);
    EXPECT_EQ(sent["begin"], 0);
    // Both ends count, so 0 to 19 asks for twenty rows.
    EXPECT_EQ(sent["end"], 19);
    EXPECT_FALSE(ui().loading());
}

TEST_F(RankManagerTest, EveryEndingShowsItsTipAndLeavesTheBoxOpenWithItsInput) {
    struct Case {
        Reply reply;
        std::string tip;
    };
    // The stand-in server answers every held request once released, so the time-out comes first.
    const Case cases[] = {
        {Reply::never(), "超时，请稍后再试"},
        {Reply::answer({{"state", 1}, {"type", 5}, {"error", 12002}}), "无效密码或用户名"},
        {Reply::raw("<html>oops</html>"), "未知错误"},
    };
    auto& m = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        server->script({c.reply});
        // Opens the box for the first case only; a failed login leaves it open, and the later
        // cases use the same one.
        if (!loginBox()) m.showLogin();
        auto b = loginBox();
        b->username_txt->setText("kid@example.com");
        b->password_txt->setText("secret77");
        // The server's count runs on across the cases, so each needs its own starting value.
        const int before = static_cast<int>(server->count());
        tap(b->login_btn);
        // The loading indicator goes away once the request has ended, by answer, error or
        // time-out, so its absence means the tip can be read.
        ASSERT_TRUE(runUntil([&] { return static_cast<int>(server->count()) > before && !ui().loading(); }, 24 * 7));
        EXPECT_EQ(tipText(), c.tip);
        EXPECT_EQ(ui().box(), b);
        EXPECT_EQ(b->username_txt->text(), "kid@example.com");
        EXPECT_FALSE(m.loggedIn());
        // Lets the held request of the time-out case finish, so that it does not hang on into the
        // next case. The frames after it let a late answer arrive while the box is still open.
        server->release();
        runtime->runFrames(2);
    }
}

// Each row has one fault, so the tip shows which check caught it. The first five stop at the box's
// own tests for empty or differing fields; the last three get past those and fail the client's
// name and password rules. "ab!d" is long enough, so its "!" is what counts.
TEST_F(RankManagerTest, TheRegisterBoxRefusesEmptyOrDifferingFieldsAndShowsTheClientCheck) {
    struct Case {
        const char *user, *nick, *pass, *again, *tip;
    };
    const Case cases[] = {
        {"", "小明", "abcd", "abcd", "请输入用户名"},
        {"a@b.cn", "", "abcd", "abcd", "请输入昵称"},
        {"a@b.cn", "小明", "", "abcd", "请输入密码"},
        {"a@b.cn", "小明", "abcd", "", "请再次输入密码"},
        {"a@b.cn", "小明", "abcd", "abce", "两次输入的密码不一致"},
        {"a@b.cn", "小 明", "abcd", "abcd", "无效昵称"},
        {"no-at-sign", "小明", "abcd", "abcd", "无效用户名"},
        {"a@b.cn", "小明", "ab!d", "ab!d", "无效密码"},
    };
    auto& m = start();
    m.showRegister();
    auto b = std::dynamic_pointer_cast<BoxRegister>(ui().box());
    ASSERT_TRUE(b);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        b->username_txt->setText(c.user);
        b->playername_txt->setText(c.nick);
        b->password_txt->setText(c.pass);
        b->passwordAgain_txt->setText(c.again);
        tap(b->register_btn);
        // Read straight after the tap, with no frames run by the loop: a refusal happens at once
        // and waits for no server.
        EXPECT_EQ(tipText(), c.tip);
        EXPECT_FALSE(ui().loading());
        EXPECT_EQ(ui().box(), b);
    }
    runtime->runFrames(3);
    EXPECT_EQ(server->count(), 0u);
}

TEST_F(RankManagerTest, TheBoxesLeadToEachOtherAndTheDimmingTakesEveryTouch) {
    auto& m = start();
    int below = 0;
    auto under = std::make_shared<rt::Container>();
    auto art = std::make_shared<rt::Shape>();
    // Covers the point that is tapped, and sits at the bottom of the stage, so a click counts only
    // when nothing above takes it.
    art->fillRect(0, 0, 1024, 768, 0x7ccf5a);
    under->addChild(art);
    runtime->stage().addChildAt(under, 0);
    under->addEventListener(rt::PointerEvent::CLICK, [&](rt::Event&) { ++below; });
    tapAt(20, 20);
    EXPECT_EQ(below, 1);

    m.showLogin();
    tapAt(20, 20);
    // Still 1: the dimming took the tap.
    EXPECT_EQ(below, 0 + 1);
    tap(loginBox()->register_btn);
    auto reg = std::dynamic_pointer_cast<BoxRegister>(ui().box());
    ASSERT_TRUE(reg);
    // Changing boxes replaces the old one. A second dimming left behind here would go on taking
    // touches after the close button.
    EXPECT_EQ(ui().boxLayer->numChildren(), 1);
    EXPECT_EQ(ui().boxBlackLayer->numChildren(), 1);
    tap(reg->login_btn);
    EXPECT_TRUE(loginBox());
    tap(loginBox()->close_btn);
    tapAt(20, 20);
    EXPECT_EQ(below, 2);
}

// The limit counts characters, not bytes: of 21 typed, the last is dropped, for Latin and Chinese
// text alike. It is separate from checkName, whose default limit already refuses eight 汉.
TEST_F(RankManagerTest, InputFieldsTakeTwentyCharactersAndThePasswordIsMaskedUnlessShown) {
    auto& m = start();
    m.showRegister();
    auto b = std::dynamic_pointer_cast<BoxRegister>(ui().box());
    type(b->password_txt, "abcdefghij0123456789X");
    EXPECT_EQ(b->password_txt->text(), "abcdefghij0123456789");
    type(b->playername_txt, "一二三四五六七八九十一二三四五六七八九十多");
    EXPECT_EQ(b->playername_txt->text(), "一二三四五六七八九十一二三四五六七八九十");
    // Masking changes what is displayed and not the text: one star for each of the twenty
    // characters, and the button switches back and forth.
    EXPECT_EQ(b->password_txt->field()->displayText(), std::string(20, '*'));
    tap(b->showpass_btn);
    EXPECT_EQ(b->password_txt->field()->displayText(), "abcdefghij0123456789");
    tap(b->showpass_btn);
    EXPECT_EQ(b->password_txt->field()->displayText(), std::string(20, '*'));
    // A box shown again is the same object; the password did not wait in it.
    tap(b->close_btn);
    m.showRegister();
    EXPECT_EQ(ui().box(), b);
    EXPECT_EQ(b->password_txt->text(), "");
}

}  // namespace
