// The leaderboard manager on a headless runtime against a stand-in server: the login guard and its
// queue, the save file, the tips of every ending, and what the boxes ask for.
#include <sys/stat.h>

#include <fstream>

#include "RankUiFixture.h"
#include "rank/manager/PendingScores.h"
#include "rank/protocol/Message.h"
#include "rank/ui/BoxBoard.h"
#include "rank/ui/BoxLogin.h"
#include "rank/ui/BoxRegister.h"
#include "runtime/PointerEvent.h"
#include "runtime/Shape.h"

using namespace rank;
using ranktest::Reply;

namespace {

// Reads the whole file through stream iterators. A file that can't be opened gives an empty
// string, not an error.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A successful login reply. Its key comes back in two places the tests compare: the keyId of later
// requests and the save file.
nlohmann::json loginAnswer(const std::string& kid = "k-7f3a") {
    return {{"state", 0}, {"type", 5}, {"Kid", kid}, {"playerId", "7"}, {"playerName", "小明"}};
}

class RankManagerTest : public ranktest::RankUiFixture {
protected:
    // ui().box() holds whichever box is open, so the cast gives null when there is none or it is
    // of another kind. Tests use that null to tell which box is showing.
    std::shared_ptr<BoxLogin> loginBox() { return std::dynamic_pointer_cast<BoxLogin>(ui().box()); }
    // Fills in the box and taps login, but doesn't wait for the answer, so callers follow it with
    // runUntil. The ASSERT ends this helper alone; the calling test carries on.
    void logIn(const std::string& user = "kid@example.com", const std::string& pass = "secret77") {
        auto b = loginBox();
        ASSERT_TRUE(b);
        type(b->username_txt, user);
        type(b->password_txt, pass);
        tap(b->login_btn);
    }
    std::string saved() {
        std::ifstream f(dir / "storage" / RankManager::SAVE_FILE);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
};

TEST_F(RankManagerTest, AnUploadWithoutAKeyWaitsForTheLoginAndThenGoesOut) {
    auto& m = start();
    // Replies are scripted in the order the requests should arrive: the login first, then the
    // upload that waited for it.
    server->script({Reply::answer(loginAnswer()), Reply::answer({{"state", 0}, {"type", 3}, {"rank", 4}})});
    m.uploadScore(2, 120);
    ASSERT_TRUE(loginBox());
    EXPECT_EQ(m.queueList().size(), 1u);
    EXPECT_TRUE(ui().dimmed());
    // A few frames pass before the count is read, so an upload sent without a key would have had
    // time to show up.
    runtime->runFrames(3);
    EXPECT_EQ(server->count(), 0u);

    logIn();
    EXPECT_TRUE(ui().blocked());  // login shows a blocking indicator
    // The count reaches 2 when the upload arrives at the server, before its answer is back.
    // Waiting for the loader to go idle as well makes sure the answer has been handled.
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
    // Board numbers go out as 50000 plus the number, so board 2 is sent as 50002. Tests that call
    // uploadScore pass the short number, while those that call keep() or read the kept file use
    // the long one.
    EXPECT_EQ(sent[1]["id"], 50002);
    EXPECT_EQ(sent[1]["score"], 120);
    EXPECT_EQ(sent[1]["keyId"], "k-7f3a");

    // The key is stored in its own file, readable by the owner alone, and never logged.
    EXPECT_EQ(nlohmann::json::parse(saved()), nlohmann::json({{"kid", "k-7f3a"}}));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "storage" / RankManager::SAVE_FILE).c_str(), &st), 0);
    // The mask strips the file type bits that st_mode also carries, leaving the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(logContains("k-7f3a"));
    EXPECT_FALSE(logContains("secret77"));
}

TEST_F(RankManagerTest, TheCloseButtonDropsTheWaitingCalls) {
    auto& m = start();
    m.uploadScore(1, 50);
    m.getRanks(2);
    ASSERT_EQ(m.queueList().size(), 2u);
    // Closing the box without logging in gives up both queued calls, the upload and the ranking
    // request.
    tap(loginBox()->close_btn);
    EXPECT_TRUE(m.queueList().empty());
    EXPECT_FALSE(ui().box());
    EXPECT_FALSE(ui().dimmed());

    server->script({Reply::answer(loginAnswer())});
    m.showLogin();
    logIn();
    ASSERT_TRUE(runUntil([&] { return m.loggedIn(); }, 96));
    // loggedIn() turns true as soon as the login is handled. The extra frames give a leftover call
    // the chance to go out and be counted, and an upload's tip the chance to replace the login
    // tip.
    runtime->runFrames(12);
    EXPECT_EQ(server->count(), 1u);  // the login alone: nothing old went out
    EXPECT_EQ(tipText(), Message::LOGIN_RESULT);
}

TEST_F(RankManagerTest, ASaveThatIsNotJsonLeavesThePlayerLoggedOutButTheClientUsable) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // start() runs.
    std::ofstream(dir / "storage" / RankManager::SAVE_FILE) << "kid=abc; not json";
    auto& m = start();
    EXPECT_TRUE(m.ok());
    EXPECT_FALSE(m.loggedIn());
    m.getRanks(1);
    EXPECT_TRUE(loginBox());
}

TEST_F(RankManagerTest, AStoredKeyIsUsedAtOnce) {
    std::ofstream(dir / "storage" / RankManager::SAVE_FILE) << R"({"kid":"stored-key"})";
    auto& m = start();
    server->script({Reply::answer({{"state", 0}, {"type", 3}, {"rank", 1}})});
    // With a stored key the upload skips the queue and the login box. The last argument turns its
    // tip off, which the end of the test checks.
    m.uploadScore(1, 10, false);
    EXPECT_FALSE(ui().box());
    ASSERT_TRUE(runUntil([&] { return server->count() == 1 && !PostLoaderEx::instance().isLoading(); }, 48));
    EXPECT_EQ(server->received()[0]["keyId"], "stored-key");
    runtime->step();
    EXPECT_FALSE(ui().tips());  // tips off
}

TEST_F(RankManagerTest, NothingHappensBeforeInit) {
    // Boots the runtime without start(), so the calls below meet a manager that has not been
    // initialised. Registering a board still takes effect; the login box, upload and tip do
    // nothing.
    boot();
    auto& m = RankManager::I();
    m.registerRank(1, "翻牌");
    m.showLogin();
    m.uploadScore(1, 10);
    m.showTips("x");
    runtime->runFrames(4);
    // peek() may give null, so this passes both when no UI manager exists and when one exists with
    // no box open.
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
    // The login box fills the same slot until the board replaces it, so the cast stays null until
    // then. The other two conditions wait for the ranking request and its answer.
    ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<BoxBoard>(ui().box()) && server->count() == 2 &&
                                      !PostLoaderEx::instance().isLoading(); }, 96));
    runtime->step();
    auto board = std::dynamic_pointer_cast<BoxBoard>(ui().box());
    EXPECT_EQ(board->boardID(), 2);
    EXPECT_EQ(board->name_txt->text(), "飞机大冒险");
    auto sent = server->received()[1];
    EXPECT_EQ(sent["type"], 4);
    EXPECT_EQ(sent["id"], 50002);
    EXPECT_EQ(sent["begin"], 0);
    EXPECT_EQ(sent["end"], 19);
    EXPECT_FALSE(ui().loading());
}

TEST_F(RankManagerTest, EveryEndingShowsItsTipAndLeavesTheBoxOpenWithItsInput) {
    // One login attempt: what the server replies and the tip the player must then see.
    struct Case {
        Reply reply;
        std::string tip;
    };
    // The stand-in server answers every held request once released, so the time-out comes first.
    const Case cases[] = {
        {Reply::never(), "超时，请稍后再试"},
        {Reply::answer({{"state", 1}, {"type", 5}, {"error", 12002}}), "无效密码或用户名"},
        // The transfer failed or the answer is not the server's: the network is the parent's lead,
        // and it reads differently from the server's own "cannot reach its database".
        {Reply::raw("<html>oops</html>"), "网络连接失败，请稍后再试"},
        {Reply::raw("", 503), "网络连接失败，请稍后再试"},
        {Reply::answer({{"state", 1}, {"type", 5}, {"error", 10000}}), "链接不上服务器"},
        {Reply::answer({{"state", 1}, {"type", 5}, {"error", 99999}}), "未知错误"},
    };
    auto& m = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        server->script({c.reply});
        // A failed login leaves its box open, so later rounds reuse it. setText then replaces what
        // the previous round left in the fields.
        if (!loginBox()) m.showLogin();
        auto b = loginBox();
        b->username_txt->setText("kid@example.com");
        b->password_txt->setText("secret77");
        // The server's count runs on across the rounds, so each round compares against its own
        // starting value.
        const int before = static_cast<int>(server->count());
        tap(b->login_btn);
        // The count shows that the request arrived, and the vanished loading indicator that the
        // attempt ended. The limit has to outlast the client's time-out, because the
        // Reply::never() round ends no other way.
        ASSERT_TRUE(runUntil([&] { return static_cast<int>(server->count()) > before && !ui().loading(); }, 24 * 7));
        EXPECT_EQ(tipText(), c.tip);
        EXPECT_EQ(ui().box(), b);
        EXPECT_EQ(b->username_txt->text(), "kid@example.com");
        EXPECT_FALSE(m.loggedIn());
        // Frees the request held by the time-out round, and the frames after it let a late answer
        // arrive before the next round scripts its own reply.
        server->release();
        runtime->runFrames(2);
    }
}

TEST_F(RankManagerTest, TheRegisterBoxRefusesEmptyOrDifferingFieldsAndShowsTheClientCheck) {
    struct Case {
        const char *user, *nick, *pass, *again, *tip;
    };
    // The first four rows blank one field each, the fifth makes the passwords differ, and the last
    // three are filled in and matching but break a format rule. Rows three and four also have
    // differing passwords, "" against "abcd", so they show that the empty check runs before the
    // comparison.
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
        EXPECT_EQ(tipText(), c.tip);
        // No loading indicator means the refusal came before a request was started; the server's
        // count after the loop confirms it.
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
    art->fillRect(0, 0, 1024, 768, 0x7ccf5a);
    under->addChild(art);
    // Index 0 puts the counting layer beneath everything else on the stage. The shape fills 1024
    // by 768, so a tap at (20, 20) lands on it unless something above takes the touch.
    runtime->stage().addChildAt(under, 0);
    under->addEventListener(rt::PointerEvent::CLICK, [&](rt::Event&) { ++below; });
    tapAt(20, 20);
    EXPECT_EQ(below, 1);

    m.showLogin();
    tapAt(20, 20);
    // Still 1: the dimming behind the open box took the second tap.
    EXPECT_EQ(below, 0 + 1);
    tap(loginBox()->register_btn);
    auto reg = std::dynamic_pointer_cast<BoxRegister>(ui().box());
    ASSERT_TRUE(reg);
    // One child in each layer shows that the register box replaced the login box and that the
    // dimming was not stacked twice.
    EXPECT_EQ(ui().boxLayer->numChildren(), 1);
    EXPECT_EQ(ui().boxBlackLayer->numChildren(), 1);
    tap(reg->login_btn);
    EXPECT_TRUE(loginBox());
    tap(loginBox()->close_btn);
    tapAt(20, 20);
    // With the box closed the dimming is gone too, so the third tap gets through and the count
    // goes from 1 to 2.
    EXPECT_EQ(below, 2);
}

TEST_F(RankManagerTest, InputFieldsTakeTwentyCharactersAndThePasswordIsMaskedUnlessShown) {
    auto& m = start();
    m.showRegister();
    auto b = std::dynamic_pointer_cast<BoxRegister>(ui().box());
    // Twenty-one characters are typed, ten letters, ten digits and the X, so the X is cut off.
    type(b->password_txt, "abcdefghij0123456789X");
    EXPECT_EQ(b->password_txt->text(), "abcdefghij0123456789");
    // The limit counts characters, not bytes: each of these takes three bytes in UTF-8, yet twenty
    // stay and just the twenty-first is dropped.
    type(b->playername_txt, "一二三四五六七八九十一二三四五六七八九十多");
    EXPECT_EQ(b->playername_txt->text(), "一二三四五六七八九十一二三四五六七八九十");
    // displayText() is what the player sees, while text() above keeps the real password. The
    // button toggles the mask, so a second tap hides it again.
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

// Scores kept because their upload failed on the way.
class PendingScoresTest : public RankManagerTest {
protected:
    // Stores a key before the test body calls start(), so uploads go straight out instead of
    // waiting behind a login box.
    void SetUp() override {
        RankManagerTest::SetUp();
        std::ofstream(dir / "storage" / RankManager::SAVE_FILE) << R"({"kid":"stored-key"})";
    }
    std::filesystem::path keptFile() const { return dir / "storage" / PendingScores::FILE_NAME; }
    // The uploads the stand-in received, as (board, score), in order.
    std::vector<std::pair<int, double>> uploads() const {
        std::vector<std::pair<int, double>> out;
        // Ranking requests are skipped by their type. is_object() has to come first, since value()
        // throws on JSON that is not an object.
        for (auto& r : server->received())
            if (r.is_object() && r.value("type", 0) == 3) out.emplace_back(r["id"].get<int>(), r["score"].get<double>());
        return out;
    }
    bool idle() { return !PostLoaderEx::instance().isLoading(); }
};

TEST_F(PendingScoresTest, AnUploadThatFailsOnTheWayIsKeptAndSentOnceWhenTheNextCallGetsThrough) {
    struct Case {
        const char* what;
        Reply reply;
    };
    const Case cases[] = {
        {"time-out", Reply::never()},
        {"HTTP error", Reply::raw("", 503)},
        {"not the server's answer", Reply::raw("<html>login to the hotel wifi</html>")},
        {"the server cannot reach its database", Reply::answer({{"state", 1}, {"type", 3}, {"error", 10000}})},
    };
    auto& m = start();
    // Scores climb by one per round, 100 to 103, so each kept entry can be told apart and the
    // order of resending can be checked.
    double score = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->script({c.reply});
        const auto before = m.pending().scores().size();
        m.uploadScore(1, score++);
        // Kept scores pile up over the rounds, so each one waits for exactly one more than it
        // started with. A failed upload must not set off the resending of the earlier ones.
        ASSERT_TRUE(runUntil([&] { return m.pending().scores().size() == before + 1; }, 24 * 7));
        EXPECT_EQ(tipText(), Message::SCORE_KEPT);
        server->release();
        runtime->runFrames(2);
    }
    // A refusal by the server is not worth keeping: it is told, and nothing is kept.
    server->script({Reply::answer({{"state", 1}, {"type", 3}, {"error", 11000}})});
    m.uploadScore(2, 7);
    ASSERT_TRUE(runUntil([&] { return tipText() == "排行榜不存在"; }, 48));
    ASSERT_EQ(m.pending().scores().size(), 4u);

    // Kept in their own file, readable by the owner alone.
    struct stat st {};
    ASSERT_EQ(::stat(keptFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(PendingScores::decode(slurp(keptFile())).size(), 4u);

    // The next call that reaches the server sends them, oldest first, each once.
    const auto sentBefore = uploads().size();
    // A ranking request is enough to set off the resending; it need not be another upload.
    m.getRanks(1);
    ASSERT_TRUE(runUntil([&] { return m.pending().empty() && idle(); }, 24 * 4));
    // Extra frames after the list is empty, so that a score sent twice would show up in the total
    // below.
    runtime->runFrames(12);
    const auto all = uploads();
    ASSERT_EQ(all.size(), sentBefore + 4);
    // The failed first attempts reached the server as well and stand earlier in the list, so the
    // last four entries are the resent ones.
    const std::vector<std::pair<int, double>> resent(all.end() - 4, all.end());
    EXPECT_EQ(resent, (std::vector<std::pair<int, double>>{{50001, 100}, {50001, 101}, {50001, 102}, {50001, 103}}));
    // Once the last kept score is delivered the file is removed, not left behind as an empty list.
    EXPECT_FALSE(std::filesystem::exists(keptFile()));
}

TEST_F(PendingScoresTest, TheNewestTwentyPerBoardAreKept) {
    auto& m = start();
    // Holding keeps these entries from being sent while the limit is tested.
    m.holdPendingScores(true);
    // Twenty-five go in for one board and twenty stay, so 6 to 25 remain. The single entry for
    // 50002 makes 21 and pushes nothing out, because each board has its own limit.
    for (int i = 1; i <= 25; ++i) m.pending().keep(50001, i, false);
    m.pending().keep(50002, 99, true);
    const auto& s = m.pending().scores();
    ASSERT_EQ(s.size(), 21u);
    EXPECT_EQ(s.front().score, 6);  // 1..5 went, the oldest of board 1
    // Index 19 is the last of board 1's twenty entries; the other board's entry follows it.
    EXPECT_EQ(s[19].score, 25);
    EXPECT_EQ(s.back().rankId, 50002);
    // The file says the same, override flag included.
    const auto file = PendingScores::decode(slurp(keptFile()));
    ASSERT_EQ(file.size(), 21u);
    EXPECT_EQ(file.front().score, 6);
    EXPECT_TRUE(file.back().override);
    EXPECT_FALSE(file.front().override);
}

TEST_F(PendingScoresTest, KeptScoresOfAnEarlierRunGoAtStartUnlessHeld) {
    // Four entries, two of them usable. The one whose board is a string and the bare 7 are
    // dropped, which gives the 2 in the log line below.
    std::ofstream(keptFile()) << R"([{"board":50001,"score":300,"override":false},)"
                              << R"({"board":"x","score":1},{"board":50003,"score":42,"override":true}, 7])";
    // The hold is set before start(), because kept scores would otherwise go out as soon as the
    // client is running.
    auto& m = RankManager::I();
    m.holdPendingScores(true);  // a grown-up turned the leaderboard off before the start
    start();
    ASSERT_TRUE(m.ok());
    EXPECT_TRUE(logContains("dropped 2 unreadable kept score(s)"));
    ASSERT_EQ(m.pending().scores().size(), 2u);
    // Gives the client time to send, so the empty upload list shows that the hold works and not
    // that the test looked too soon.
    runtime->runFrames(24);
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(PendingScores::decode(slurp(keptFile())).size(), 2u);  // rewritten without the bad entries

    // Lifting the hold sends the kept scores by itself; no other call is made here to set it off.
    m.holdPendingScores(false);
    ASSERT_TRUE(runUntil([&] { return m.pending().empty() && idle(); }, 24 * 4));
    runtime->runFrames(12);
    EXPECT_EQ(uploads(), (std::vector<std::pair<int, double>>{{50001, 300}, {50003, 42}}));
    // The last request is the resent 50003 score, whose override flag has to survive the trip
    // through the file.
    EXPECT_EQ(server->received().back()["override"], true);
    EXPECT_FALSE(std::filesystem::exists(keptFile()));
    EXPECT_FALSE(ui().tips());  // sent in the background, without a tip
}

}  // namespace
