// The boxes and overlays: scaling, tips, the board box's rows, tabs and own-rank button, and
// pictures of every box on the three design sizes.
#include <fstream>

#include "RankUiFixture.h"
#include "rank/protocol/Message.h"
#include "rank/list/ListBoard.h"
#include "rank/list/ListBoardName.h"
#include "rank/ui/BoardItem.h"
#include "rank/ui/BoardNameItem.h"
#include "rank/ui/BoxBoard.h"
#include "rank/ui/BoxLogin.h"
#include "rank/ui/BoxRegister.h"
#include "rank/ui/RankItem.h"
#include "rank/ui/UILoading.h"
#include "runtime/Clip.h"
#include "runtime/Clipboard.h"
#include "runtime/FontCache.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/TextCaret.h"
#include "runtime/Utf8.h"
#include "support/PictureRef.h"

#include <SDL_keycode.h>

using namespace rank;
using ranktest::Reply;

namespace {

// Builds the server's answer to a ranks request: n rows with ids from 101 up and scores falling by
// 37 a rank, so rank 1 has 2000 - 37 = 1963. `mine` is the 1-based rank of the player; 0 gives a
// player who has no rank, and a negative value an empty myRank object.
nlohmann::json ranksAnswer(int n, int mine, int type = 4) {
    nlohmann::json rows = nlohmann::json::array();
    const char* names[] = {"小明", "朵朵", "Tom", "乐乐", "星星", "Amy", "豆豆", "果果", "Leo", "糖糖"};
    // The ten names repeat by (r - 1) % 10: rank 1 and rank 11 are both 小明, rank 7 is 豆豆. Tests
    // that look for a name rely on this order.
    for (int r = 1; r <= n; ++r)
        rows.push_back({{"playerId", std::to_string(100 + r)}, {"rank", r}, {"playerName", names[(r - 1) % 10]},
                        {"topScore", 2000 - r * 37}});
    // myRank is a copy of one of the served rows, so `mine` must not be greater than n.
    nlohmann::json me = mine > 0 ? rows[static_cast<std::size_t>(mine - 1)] : nlohmann::json::object();
    if (mine == 0) me = {{"playerId", "999"}, {"rank", 0}, {"playerName", "我"}, {"topScore", 0}};
    // Served in reverse order: the client sorts them by rank.
    nlohmann::json reversed = nlohmann::json::array();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) reversed.push_back(*it);
    // State 0 goes with a list of ranks; the failing answers in the tests below carry state 1 and
    // an error code instead.
    return {{"state", 0}, {"type", type}, {"len", n}, {"ranks", reversed}, {"myRank", me}};
}

// Common ground of the box tests: starting with a stored key, waiting for an answer, and finding
// rows and text positions to touch. BoardTabs builds on it too.
class RankBoxesTest : public ranktest::RankUiFixture {
protected:
    // The save file is written before start(), so the key is there when the manager starts. The
    // stream is a temporary that closes at the end of its statement, so the text is on disk by
    // then.
    RankManager& startLoggedIn(int w = 1024, int h = 768, int boards = 2, bool render = false) {
        std::ofstream(dir / "storage" / RankManager::SAVE_FILE) << R"({"kid":"stored-key"})";
        return start(w, h, boards, render);
    }
    // Null when the open box is not a BoxBoard, which is why tests assert it before using its
    // members.
    std::shared_ptr<BoxBoard> board() { return std::dynamic_pointer_cast<BoxBoard>(ui().box()); }
    // Waits until the request is over and the loading overlay has gone too; either alone could
    // leave the box half changed. A failed ASSERT ends only this helper, not the test that called
    // it.
    void settle() {
        ASSERT_TRUE(runUntil([&] { return !PostLoaderEx::instance().isLoading() && !ui().loading(); }, 24 * 7));
        runtime->step();
    }
    // Lets a tip from an earlier step fade away, so a picture shows only what it is about.
    void tipGone() {
        // Hold and fade are in seconds, runFor takes milliseconds; the extra 100 ms lets the frame
        // that ends the fade go by.
        runtime->runFor((UITips::HOLD_S + UITips::FADE_S) * 1000 + 100);
        ASSERT_FALSE(ui().tips());
    }
    // Stage point of a boundary of a field's text (0..length), halfway down the field.
    rt::Point boundary(const rt::TextField& f, int index) {
        // Uses the first line alone, so it suits single-line fields that have a line laid out.
        const auto& l = f.lines().front();
        // The index counts characters, not bytes, and the prefix is cut from the displayed text,
        // so a masked field is measured by its masks.
        const std::string before = rt::Utf8::encode(rt::Utf8::decode(f.displayText()), 0, static_cast<std::size_t>(index));
        // The boundary lies where the prefix ends: the line's start plus the prefix's width in the
        // field's own size and weight.
        const float x = l.x + rt::FontCache::shared().measure(before, f.format().size, f.format().bold);
        return f.localToGlobal({x, f.fieldHeight / 2});
    }
    // Row by 0-based index, so row(3) is the fourth rank. The board must be open and the index
    // within the item list; neither is checked here.
    std::shared_ptr<BoardItem> row(int i) {
        return std::static_pointer_cast<BoardItem>(board()->listBoard->itemList()[static_cast<std::size_t>(i)]);
    }
};

TEST_F(RankBoxesTest, BoxesAreScaledToTheSmallerSideOfTheStageAndCentred) {
    struct Case {
        int w, h;
        float scale;
    };
    // The expected scale is the smaller side divided by 640: 768 / 640 = 1.2, 1536 / 640 = 2.4,
    // and 640 / 640 = 1 for both wide stages.
    for (const Case c : {Case{1024, 768, 1.2f}, Case{2048, 1536, 2.4f}, Case{960, 640, 1.0f}, Case{1136, 640, 1.0f}}) {
        SCOPED_TRACE(c.w);
        auto& m = start(c.w, c.h);
        m.showLogin();
        auto b = ui().box();
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(b->scaleX, c.scale);
        // Half the stage each way: the box is placed by its middle, 512 and 384 on a 1024 x 768
        // stage.
        EXPECT_FLOAT_EQ(b->x, c.w / 2.0f);
        EXPECT_FLOAT_EQ(b->y, c.h / 2.0f);
        m.showLoading();
        EXPECT_FLOAT_EQ(ui().loading()->scaleX, c.scale);
        // Each pass needs a runtime of its own size. The singletons go first, while the runtime
        // they were started on is still there, and the runtime goes last.
        core::Singletons::releaseAll();
        drop();
        runtime.reset();
    }
}

TEST_F(RankBoxesTest, ANewTipEndsTheOldOneAtOnceAndFadesAfterItsFullTime) {
    auto& m = start();
    m.showTips("第一条");
    auto first = ui().tips();
    runtime->runFor(1000);
    m.showTips("第二条");
    auto second = ui().tips();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->text(), "第二条");  // the pool may hand back the same object, restarted
    // One child in the layer shows the first tip was taken out at once instead of fading beneath
    // the second.
    EXPECT_EQ(ui().tipsLayer->numChildren(), 1);
    EXPECT_EQ(second->alpha, 1);
    const double shownAt = runtime->clock().now();
    // Times are measured from the second tip, which shows that the second the first one had
    // already stood is not counted. runUntil stops at the first frame at or past the mark, so a
    // check can fall up to a frame late.
    runUntil([&] { return runtime->clock().now() >= shownAt + 1990; }, 100);
    EXPECT_EQ(second->alpha, 1);
    // Halfway through the fade: partly transparent and still on the stage.
    runUntil([&] { return runtime->clock().now() >= shownAt + 2500; }, 100);
    EXPECT_GT(second->alpha, 0);
    EXPECT_LT(second->alpha, 1);
    EXPECT_TRUE(second->parent());
    // Once faded, the tip is off the stage and the UI no longer hands it out either.
    runUntil([&] { return runtime->clock().now() >= shownAt + 3100; }, 100);
    EXPECT_FALSE(second->parent());
    EXPECT_FALSE(ui().tips());
}

TEST_F(RankBoxesTest, RowsShowCrownsNumbersRowBackgroundsAndThePlayersOwnRowInRed) {
    auto& m = startLoggedIn();
    // Registers board 2 with 分 as the unit and 10 as the last argument, which the score check
    // below depends on: 1963 is shown as 196.3分.
    m.registerRank(2, "打地鼠", false, "", "分", 10);
    server->script({Reply::answer(ranksAnswer(20, 4))});
    m.getRanks(2);
    settle();
    ASSERT_TRUE(board());
    struct Case {
        int index, rank, crown;  // crown 0: the number is shown
        int bgFrame;
    };
    // Ranks 1 to 3 have crown frames 1 to 3 and no number, later ranks a number and no crown.
    // Backgrounds alternate with the rank: odd ranks take frame 1, even ones frame 2.
    for (const Case c : {Case{0, 1, 1, 1}, Case{1, 2, 2, 2}, Case{2, 3, 3, 1}, Case{3, 4, 0, 2}, Case{4, 5, 0, 1}}) {
        SCOPED_TRACE(c.rank);
        auto r = row(c.index);
        EXPECT_TRUE(r->visible);
        EXPECT_EQ(r->crown_mc->visible, c.crown != 0);
        if (c.crown) {
            EXPECT_EQ(r->crown_mc->currentFrame(), c.crown);
        }
        EXPECT_EQ(r->rank_txt->visible, c.crown == 0);
        if (!c.crown) {
            EXPECT_EQ(r->rank_txt->text(), std::to_string(c.rank));
        }
        EXPECT_EQ(r->bg->currentFrame(), c.bgFrame);
    }
    // Sorted by rank although served the other way round; scores in the board's format.
    EXPECT_EQ(row(0)->name_txt->text(), "小明");
    EXPECT_EQ(row(0)->score_txt->text(), "196.3分");
    // The answer was built with the player at rank 4, which is row index 3; a neighbouring row
    // must keep another colour.
    EXPECT_EQ(row(3)->name_txt->format().color, BoardItem::MINE_COLOR);
    EXPECT_NE(row(2)->name_txt->format().color, BoardItem::MINE_COLOR);
    EXPECT_TRUE(board()->rankItem->shown());
    EXPECT_EQ(board()->rankItem->rank_txt()->text(), "4");
}

TEST_F(RankBoxesTest, APlayerWithoutARankSeesNoOwnRankButton) {
    auto& m = startLoggedIn();
    // A `mine` of 0 makes myRank a player with rank 0, who is in none of the three rows.
    server->script({Reply::answer(ranksAnswer(3, 0))});
    m.getRanks(1);
    settle();
    ASSERT_TRUE(board());
    EXPECT_FALSE(board()->rankItem->shown());
    // Three ranks on a list of six rows: the others are hidden and nothing scrolls.
    EXPECT_TRUE(row(2)->visible);
    EXPECT_FALSE(row(3)->visible);
    // The total is raised from three to the number of rows in view; with both equal the list has
    // no range to scroll over.
    EXPECT_EQ(board()->listBoard->totalItemCount, board()->listBoard->showItemCount);
}

TEST_F(RankBoxesTest, OneRegisteredBoardHidesTheTabsAndTheListUsesAllRows) {
    auto& m = startLoggedIn(1024, 768, 1);
    server->script({Reply::answer(ranksAnswer(20, 2))});
    m.getRanks(1);
    settle();
    EXPECT_FALSE(board()->listBoardName->shown());
    EXPECT_EQ(board()->listBoard->showItemCount, board()->listBoard->templateCount());
    // Ends the first run within the test so that a second can start with three boards. `m` belongs
    // to the run that ends here, hence the new reference below.
    core::Singletons::releaseAll();
    drop();
    runtime.reset();

    auto& m2 = startLoggedIn(1024, 768, 3);
    server->script({Reply::answer(ranksAnswer(20, 2))});
    m2.getRanks(1);
    settle();
    EXPECT_TRUE(board()->listBoardName->shown());
    // Visible tabs take the place of one template row, so the list has one row fewer.
    EXPECT_EQ(board()->listBoard->showItemCount, board()->listBoard->templateCount() - 1);
}

TEST_F(RankBoxesTest, TheShownBoardsTabAsksAgainOnlyWhileItsListIsEmpty) {
    auto& m = startLoggedIn(1024, 768, 3);
    // The first request fails, yet the box opens with board 2's tab selected and an empty list.
    // That is the state in which a tap on the selected tab asks again.
    server->script({Reply::answer({{"state", 1}, {"type", 4}, {"error", 11001}})});
    m.getRanks(2);
    settle();
    EXPECT_EQ(tipText(), "获取排名失败");
    ASSERT_TRUE(board());
    EXPECT_FALSE(board()->listBoard->hasData());
    auto tabs = board()->listBoardName;
    auto tab2 = tabs->itemList()[1];
    EXPECT_TRUE(tab2->selected());
    EXPECT_FALSE(tabs->itemList()[0]->selected());

    server->script({Reply::answer(ranksAnswer(8, 1))});
    tap(*tab2);
    settle();
    // Two requests so far: the failed one and the repeat made by tapping the same tab.
    EXPECT_EQ(server->count(), 2u);
    EXPECT_TRUE(board()->listBoard->hasData());
    tap(*tab2);
    runtime->runFrames(3);
    EXPECT_EQ(server->count(), 2u);  // shown already: nothing asked

    // Another tab switches the board in the same box.
    auto box = board();
    server->script({Reply::answer(ranksAnswer(5, 0))});
    tap(*tabs->itemList()[2]);
    settle();
    // The same object as before the switch: the open box takes the new board's data and no second
    // box is made.
    EXPECT_EQ(board(), box);
    EXPECT_EQ(box->boardID(), 3);
    EXPECT_EQ(box->name_txt->text(), "成语打地鼠");
    EXPECT_TRUE(tabs->itemList()[2]->selected());
    EXPECT_EQ(server->received().back()["id"], 50003);

    // The own-rank button asks for the list around the player of the shown board.
    server->script({Reply::answer(ranksAnswer(20, 15, 6))});
    // The last answer had a player without a rank, so the button is given a rank by hand before it
    // is tapped.
    box->rankItem->setData(5);
    tap(*box->rankItem->button()->skin());
    settle();
    auto sent = server->received().back();
    // The list around the player is asked for with type 6, while the plain list uses type 4.
    EXPECT_EQ(sent["type"], 6);
    EXPECT_EQ(sent["begin"], 11);
    EXPECT_EQ(sent["end"], 9);
    EXPECT_TRUE(box->listBoard->data()->aroundMe);
    // Item 14 is rank 15, the player's rank in the answer. The list opens on the served myRank and
    // not on the 5 that was put on the button.
    EXPECT_TRUE(box->listBoard->inView(box->listBoard->itemList()[14]));
}

TEST_F(RankBoxesTest, ADragOnTheRankListScrollsItAndIsNotATap) {
    auto& m = startLoggedIn();
    server->script({Reply::answer(ranksAnswer(20, 3))});
    m.getRanks(1);
    settle();
    auto list = board()->listBoard;
    const rt::Rect r = list->skin()->getBounds(nullptr);
    auto& s = runtime->stage();
    // Starts low in the list, at 70% of its height, to leave room for dragging upwards.
    const float x = r.x + r.width / 2, y = r.y + r.height * 0.7f;
    s.pointerDown(x, y);
    // Six moves of 25 px, one a frame, make 150 px. The frames between them give the samples
    // different times, from which the list takes its throw speed.
    for (int i = 1; i <= 6; ++i) {
        runtime->step();
        s.pointerMove(x, y - i * 25.0f);
    }
    s.pointerUp(x, y - 150);
    // Lets the throw run out and any spring-back finish before the position is read.
    runtime->runFrames(36);
    EXPECT_LT(list->position(), -100);
    // The lower end of the range: with six rows in view, 20 rows leave 14 row distances to scroll.
    EXPECT_GE(list->position(), -(20 - list->showItemCount) * list->itemDistance);
    // The one request is the one that opened the board; the drag caused no other.
    EXPECT_EQ(server->count(), 1u);
}

// Pictures of every box and overlay on the three design sizes, to look at.
TEST_F(RankBoxesTest, ANameComposedWithAnImeAndAPastedPasswordRegister) {
    auto& m = start(1024, 768, 2, true);
    m.showRegister();
    auto reg = std::dynamic_pointer_cast<BoxRegister>(ui().box());
    ASSERT_TRUE(reg);
    rt::Stage& st = runtime->stage();
    type(reg->username_txt, "xiaoming@kelvanto.cn");

    // The nickname through the IME: pinyin composing at the caret, then the commit.
    auto nick = reg->playername_txt->field();
    tap(*nick);
    ASSERT_EQ(st.focus(), nick);
    // Text being composed is shown in the field but is not part of its text until textInput
    // commits it. After 小 is committed, a second composition is left open for the checks below.
    st.textEditing("xiao", 4);
    st.textInput("小");
    st.textEditing("ming", 4);
    runtime->runFrames(2);
    EXPECT_EQ(nick->text(), "小");
    EXPECT_EQ(nick->displayText(), "小ming");
    auto caret = st.caretOverlay();
    // The caret is drawn beside the field, in the same parent, and not inside it.
    ASSERT_EQ(caret->parent(), nick->parent());
    EXPECT_EQ(caret->commands().size(), 2u);  // the underline and the bar
    shot("register_composing");
    st.textInput("明");
    EXPECT_EQ(nick->text(), "小明");

    // The passwords pasted: 21 characters are cut to the field's 20.
    const std::string pw = "abcdefghij0123456789X";
    for (auto f : {reg->password_txt, reg->passwordAgain_txt}) {
        tap(*f->field());
        ASSERT_EQ(st.focus(), f->field());
        st.paste(pw);
        // Ten letters, ten digits and the X make 21 characters, so the X is what the limit cuts
        // off.
        EXPECT_EQ(f->text(), pw.substr(0, 20));
        EXPECT_EQ(f->field()->displayText(), std::string(20, '*'));
    }
    // A tap in the middle of the masks puts the caret there.
    auto again = reg->passwordAgain_txt->field();
    const rt::Rect r = again->getBounds(nullptr);
    tapAt(r.x + r.width * 0.02f + 1, r.y + r.height / 2);
    // Index 20 is the end of the text, so a smaller one shows that the tap was matched to a place
    // among the masks.
    EXPECT_LT(again->caret(), 20);
    runtime->runFrames(2);
    shot("register_pasted");

    tap(reg->register_btn);
    ASSERT_TRUE(runUntil([&] { return server->count() >= 1; }, 24 * 3));
    const auto sent = server->received().front();
    EXPECT_EQ(sent.value("playername", ""), "小明");
    // The password goes out as typed, not as its masks, under the key the protocol spells this
    // way. A missing key would give the empty default and fail the comparison.
    EXPECT_EQ(sent.value("passworld", ""), pw.substr(0, 20));
    EXPECT_EQ(sent.value("username", ""), "xiaoming@kelvanto.cn");
}

TEST_F(RankBoxesTest, NamesAreSelectedByDragDoubleTapAndCtrlAAndPasswordsNeverLeaveTheirField) {
    auto& m = start(1024, 768, 2, true);
    m.showRegister();
    auto reg = std::dynamic_pointer_cast<BoxRegister>(ui().box());
    ASSERT_TRUE(reg);
    rt::Stage& st = runtime->stage();
    type(reg->username_txt, "xiaoming@kelvanto.cn");
    auto user = reg->username_txt->field();

    // A drag from before the first letter to after "xiaoming", a frame between moves as a finger gives them.
    const rt::Point from = boundary(*user, 0), to = boundary(*user, 8);
    runtime->runFor(1000);  // well after the tap that focused it: not a double tap
    // One pixel inside the first letter, so the press is on the text yet still nearest to boundary
    // 0.
    st.pointerDown(from.x + 1, from.y);
    for (int i = 1; i <= 4; ++i) {
        runtime->step();
        st.pointerMove(from.x + (to.x - from.x) * i / 4, from.y);
    }
    st.pointerUp(to.x, to.y);
    EXPECT_EQ(user->selectionBegin(), 0);
    // The end is exclusive: 0 to 8 covers the eight letters of "xiaoming" and leaves out the @.
    EXPECT_EQ(user->selectionEnd(), 8);
    EXPECT_EQ(user->selectedText(), "xiaoming");
    st.keyDown(SDLK_x, "X", rt::KeyboardEvent::COMMAND);
    EXPECT_EQ(reg->username_txt->text(), "@kelvanto.cn");
    EXPECT_EQ(st.clipboard().text(), "xiaoming");
    // The cut leaves the caret where the selection began, so pasting there restores the whole
    // address.
    st.keyDown(SDLK_v, "V", rt::KeyboardEvent::COMMAND);
    EXPECT_EQ(reg->username_txt->text(), "xiaoming@kelvanto.cn");

    // A double tap on "kelvanto" takes that word, up to the punctuation.
    runtime->runFor(1000);
    // Boundary 11 lies inside the word, which runs from 9 to 17: after x-i-a-o-m-i-n-g-@ come k
    // and e, and the tap falls on the l.
    const rt::Point word = boundary(*user, 11);
    tapAt(word.x + 2, word.y);
    // One frame between the taps makes them a double tap; the second of waiting before them keeps
    // the earlier drag out of it.
    runtime->step();
    tapAt(word.x + 2, word.y);
    EXPECT_EQ(user->selectedText(), "kelvanto");
    runtime->runFrames(2);
    auto hl = st.caretOverlay()->highlight();
    ASSERT_EQ(hl->parent(), user->parent());
    // One command, as the selection lies on a single line.
    ASSERT_EQ(hl->commands().size(), 1u);
    shot("register_selected");

    // The nickname: Ctrl+A and typing over it.
    type(reg->playername_txt, "旧名字");
    auto nick = reg->playername_txt->field();
    EXPECT_FALSE(user->hasSelection());  // it lost the focus
    // The highlight leaves the tree together with the selection when another field takes the
    // focus.
    EXPECT_EQ(hl->parent(), nullptr);
    st.keyDown(SDLK_a, "A", rt::KeyboardEvent::COMMAND);
    EXPECT_EQ(nick->selectedText(), "旧名字");
    st.textInput("小明");
    EXPECT_EQ(reg->playername_txt->text(), "小明");
    EXPECT_FALSE(nick->hasSelection());

    // A password selected: the copy and cut keys do nothing, typing replaces it.
    st.clipboard().setText("clip");
    type(reg->password_txt, "secret77");
    auto pw = reg->password_txt->field();
    st.keyDown(SDLK_a, "A", rt::KeyboardEvent::COMMAND);
    EXPECT_EQ(pw->selectionEnd() - pw->selectionBegin(), 8);
    runtime->runFrames(2);
    shot("register_password_selected");
    st.keyDown(SDLK_c, "C", rt::KeyboardEvent::COMMAND);
    st.keyDown(SDLK_x, "X", rt::KeyboardEvent::COMMAND);
    EXPECT_EQ(st.clipboard().text(), "clip");
    EXPECT_EQ(reg->password_txt->text(), "secret77");
    // The refused cut left the password selected, so the paste replaces all of it instead of
    // adding to it.
    st.keyDown(SDLK_v, "V", rt::KeyboardEvent::COMMAND);
    EXPECT_EQ(reg->password_txt->text(), "clip");

    // What goes to the server is what the fields show.
    type(reg->passwordAgain_txt, "clip");
    tap(reg->register_btn);
    ASSERT_TRUE(runUntil([&] { return server->count() >= 1; }, 24 * 3));
    const auto sent = server->received().front();
    EXPECT_EQ(sent.value("username", ""), "xiaoming@kelvanto.cn");
    EXPECT_EQ(sent.value("playername", ""), "小明");
    EXPECT_EQ(sent.value("passworld", ""), "clip");
}

TEST_F(RankBoxesTest, Pictures) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{960, 640}, std::pair{1136, 640}}) {
        const std::string sz = std::to_string(w) + "x" + std::to_string(h);
        server = std::make_unique<ranktest::RankTestServer>();  // a fresh one holds requests again
        ::setenv("KV_RANK_URL", server->url().c_str(), 1);
        // Started after the new server's address is in KV_RANK_URL, so that this pass talks to
        // that server. The tests that call shot() pass true as the last argument.
        auto& m = start(w, h, 7, true);
        m.showLogin();
        auto login = std::dynamic_pointer_cast<BoxLogin>(ui().box());
        type(login->username_txt, "xiaoming@kelvanto.cn");
        type(login->password_txt, "secret77");
        runtime->step();
        EXPECT_EQ(login->username_txt->field()->displayText(), "xiaoming@kelvanto.cn");
        EXPECT_EQ(login->password_txt->text(), "secret77");
        EXPECT_EQ(login->password_txt->field()->displayText().find("secret"), std::string::npos) << "shown masked";
        EXPECT_FALSE(ui().loading());
        shot("login_" + sz);
        // The reply is held back, which keeps the loading overlay up long enough to be drawn.
        server->script({Reply::never()});
        tap(login->login_btn);
        runtime->runFrames(5);
        ASSERT_TRUE(ui().loading());
        EXPECT_TRUE(ui().loading()->stage());
        shot("login_waiting_" + sz);
        // Lets go of the held request so the overlay can leave before the register box is opened.
        server->release();
        runUntil([&] { return !ui().loading(); }, 24 * 7);
        m.showRegister();
        auto reg = std::dynamic_pointer_cast<BoxRegister>(ui().box());
        type(reg->username_txt, "xiaoming@kelvanto.cn");
        type(reg->playername_txt, "小明");
        type(reg->password_txt, "secret77");
        type(reg->passwordAgain_txt, "secret78");
        tap(reg->register_btn);
        runtime->step();
        EXPECT_EQ(tipText(), Message::INPUT_PASSWORD_CONFIRM);
        // The one request counted is the earlier login.
        EXPECT_EQ(server->count(), 1u) << "a mismatch goes to no server";
        shot("register_tip_" + sz);

        // Stands in for a login: the key is put both in the saved data and in the running RankLib
        // before the ranks are asked for.
        m.saveKid("picture-key");
        RankLib::instance().kid = "picture-key";
        tipGone();
        server->script({Reply::answer(ranksAnswer(20, 5))});
        m.getRanks(2);
        // A single frame, so that the answer has not been handled yet and the overlay is still
        // there for the picture.
        runtime->step();
        ASSERT_TRUE(ui().loading());
        shot("board_loading_" + sz);
        settle();
        ASSERT_TRUE(board());
        auto list = board()->listBoard;
        // Index 6 is within the scroll range of 20 rows, so it is not clamped and the seventh row
        // comes to the top.
        list->defaultSelect(6);
        runtime->step();
        EXPECT_FALSE(ui().loading());
        EXPECT_TRUE(list->hasData());
        // Rows out of view keep their data: row 0 can be read although it has been scrolled away.
        EXPECT_EQ(row(0)->name_txt->text(), "小明");
        EXPECT_EQ(row(6)->name_txt->text(), "豆豆");
        // Scrolled so the seventh row is the first in view.
        EXPECT_TRUE(list->inView(list->itemList()[6]));
        EXPECT_FALSE(list->inView(list->itemList()[0]));
        EXPECT_EQ(board()->rankItem->rank_txt()->text(), "5");
        shot("board_" + sz);
        server->script({Reply::answer({{"state", 1}, {"type", 4}, {"error", 11000}})});
        tap(*board()->listBoardName->itemList()[3]);  // a tab in view
        settle();
        EXPECT_EQ(tipText(), "排行榜不存在");
        // The tapped tab is selected even though its board could not be fetched.
        EXPECT_TRUE(board()->listBoardName->itemList()[3]->selected());
        shot("board_error_" + sz);
        core::Singletons::releaseAll();
        drop();
        runtime.reset();
    }
}

struct BoardDesign {
    const char* name;
    int w, h;
};
// GoogleTest finds this by argument-dependent lookup and prints the design's name in place of the
// struct's bytes, so it must stay in the same namespace as BoardDesign.
void PrintTo(const BoardDesign& d, std::ostream* os) { *os << d.name; }

class BoardTabs : public RankBoxesTest, public ::testing::WithParamInterface<BoardDesign> {};

// Five-ideograph game names fit their tabs whole and ranks of three to six digits fit the round
// badge, on every design size: each line is no wider than its field, and the box looks as its
// stored picture does.
TEST_P(BoardTabs, FiveIdeographNamesAndLongRanksFitTheirShapes) {
    const BoardDesign d = GetParam();
    auto& m = startLoggedIn(d.w, d.h, 4);
    server->script({Reply::answer(ranksAnswer(6, 2))});
    m.getRanks(2);
    settle();
    ASSERT_TRUE(board());
    auto tabs = board()->listBoardName->itemList();
    ASSERT_GE(tabs.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto item = std::dynamic_pointer_cast<BoardNameItem>(tabs[i]);
        ASSERT_TRUE(item);
        auto t = item->name_txt;
        ASSERT_TRUE(t);
        // Counts characters after decoding; in UTF-8 bytes five ideographs would be 15. It shows
        // the name was not shortened to fit.
        EXPECT_EQ(rt::Utf8::decode(t->text()).size(), 5u) << t->text();
        EXPECT_LE(t->textWidth(), t->fieldWidth) << t->text() << " at size " << t->format().size;
        // The width check alone could be met by tiny letters, so the size has a lower limit too.
        EXPECT_GE(t->format().size, 16) << "still readable";
    }
    auto rows = board()->listBoard->itemList();
    ASSERT_GE(rows.size(), 6u);
    const int ranks[] = {100, 4567, 123456};
    for (int i = 0; i < 3; ++i) {
        // Rows 3 to 5, ranks 4 to 6, are used because the first three show a crown in place of the
        // number.
        auto row = std::dynamic_pointer_cast<BoardItem>(rows[static_cast<size_t>(3 + i)]);
        ASSERT_TRUE(row && row->rank_txt);
        auto data = std::any_cast<BoardItemData>(row->data());
        // Adds 1 when the parity differs from the row's own, as the background follows odd and
        // even. Rows 3, 4 and 5 hold ranks 4, 5 and 6, and 100, 4567 and 123456 are already even,
        // odd and even, so nothing is added; a 101 in the first place would become 102.
        data.rank.rank = ranks[i] + (ranks[i] % 2 != i % 2);  // keeps the row's background
        // Changes this row alone; the board's own list keeps the served ranks.
        row->setData(data);
        EXPECT_LE(row->rank_txt->textWidth(), row->rank_txt->fieldWidth) << row->rank_txt->text();
        EXPECT_GE(row->rank_txt->format().size, 13) << "still readable";
    }
    runtime->step();
    // An opaque black ground of the stage's size, so the comparison does not depend on transparent
    // pixels.
    rt::BitmapData pic(d.w, d.h, 0xff000000);
    pic.draw(runtime->stage());
    EXPECT_TRUE(kvsupport::matchesReference(pic, std::filesystem::path(KV_RANK_REFS) / (std::string("tabs_") + d.name + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Designs, BoardTabs,
                         ::testing::Values(BoardDesign{"1024x768", 1024, 768}, BoardDesign{"1136x640", 1136, 640},
                                           BoardDesign{"1920x1080", 1920, 1080}),
                         [](const ::testing::TestParamInfo<BoardDesign>& i) {
                             std::string n = i.param.name;
                             // Gives test names such as 1024_768, while the reference picture's
                             // file name keeps the x.
                             std::replace(n.begin(), n.end(), 'x', '_');
                             return n;
                         });

}  // namespace
