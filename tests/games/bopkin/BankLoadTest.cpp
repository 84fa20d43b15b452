// Loading the bank from the cover, banks that cannot be used, and small banks in play.
#include <set>

#include "BopkinFixture.h"
#include "gamebase/manager/LoadingManager.h"

using bopkin::GameSingleton;
using Words = std::vector<std::string>;

namespace {

class BankLoad : public bktest::BopkinFixture {};

TEST_F(BankLoad, TheFirstStartLoadsTheBankUnderTheLoadingIndicator) {
    launch();
    ASSERT_EQ(sceneName(), "SceneCover");
    EXPECT_FALSE(gs()->hasLoadQuestion);
    tap(*find("start_btn"));
    // The flag is set by the tap itself, while the file is still on its way, so it does not yet
    // mean that there are words.
    EXPECT_TRUE(gs()->hasLoadQuestion);
    EXPECT_TRUE(gamebase::LoadingManager::I()->loading());  // shown until the file arrives
    EXPECT_EQ(sceneName(), "SceneCover");
    frames(2);
    EXPECT_FALSE(gamebase::LoadingManager::I()->loading());
    EXPECT_EQ(sceneName(), "SceneGame");
    // The expected count comes from the same parser and bank, so the test holds when the bank's
    // contents change.
    EXPECT_EQ(gs()->wordList.size(), GameSingleton::parseWords(*bank).size());
    EXPECT_GE(played("sound_b_click"), 1);
    EXPECT_GE(played("bopkin.s_bg"), 1);
    EXPECT_TRUE(tips.empty());
}

// The player leaves while the file is still on its way: nothing calls back into the released game.
TEST_F(BankLoad, LeavingWhileTheBankLoadsIsSafe) {
    launch();
    tap(*find("start_btn"));
    // Makes sure the player really leaves in the middle of the load; otherwise the test would
    // prove nothing.
    ASSERT_TRUE(gamebase::LoadingManager::I()->loading());
    // A weak pointer watches the display root without keeping it alive. It expires once the host's
    // child list and host->game have both let go.
    std::weak_ptr<rt::DisplayObject> root = host->game->displayObject();
    host->game->destroy();
    host->removeChild(host->game->displayObject().get());
    host->game.reset();
    EXPECT_TRUE(root.expired());
    // The load above took two frames, so 24 give a late answer ample time to arrive.
    frames(24);
    EXPECT_FALSE(GameSingleton::peek());
    EXPECT_EQ(sceneName(), "");
    EXPECT_TRUE(tips.empty());
}

struct BadBank {
    const char* name;
    std::optional<std::string> text;
    friend void PrintTo(const BadBank& b, std::ostream* os) { *os << b.name; }
};

class BadBanks : public bktest::BopkinFixture, public ::testing::WithParamInterface<BadBank> {};

TEST_P(BadBanks, ShowTheTipAndLeaveTheStartButtonDead) {
    bank = GetParam().text;
    launch();
    // As a mouse does in a window: over the button first, then the tap.
    const rt::Rect r = find("start_btn")->getBounds(nullptr);
    stage().pointerMove(r.x + r.width / 2, r.y + r.height / 2);
    tap(*find("start_btn"));
    frames(2);
    EXPECT_EQ(sceneName(), "SceneCover");
    EXPECT_EQ(tips, (Words{"加载题库失败，请退出游戏。"}));
    EXPECT_FALSE(gamebase::LoadingManager::I()->loading());
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(find("start_btn"))->currentFrame(), 3);  // drawn disabled
    // The pointer that tapped it moves away, and comes back and presses: still drawn disabled.
    stage().pointerMove(5, 5);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(find("start_btn"))->currentFrame(), 3);
    stage().pointerMove(r.x + r.width / 2, r.y + r.height / 2);
    stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    stage().pointerMove(5, 5);
    stage().pointerUp(5, 5);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(find("start_btn"))->currentFrame(), 3);
    const int clicks = played("sound_b_click");
    // Locked, the button takes no press: a tap on it reaches the cover behind and does nothing.
    const rt::Point mid{r.x + r.width / 2, r.y + r.height / 2};
    EXPECT_FALSE(kvsupport::reaches(stage().hitTarget(mid.x, mid.y).get(), *find("start_btn")));
    tapAt(mid);
    frames(2);
    EXPECT_EQ(sceneName(), "SceneCover");
    EXPECT_EQ(played("sound_b_click"), clicks);
    EXPECT_EQ(tips.size(), 1u);

    // The next launch tries again.
    host->game->destroy();
    host->removeChild(host->game->displayObject().get());
    host->game.reset();
    bank = "[1]一心一意\t\\n心思专一。";
    launch();
    tap(*find("start_btn"));
    frames(2);
    EXPECT_EQ(sceneName(), "SceneGame");
    EXPECT_EQ(gs()->wordList, (Words{"一心一意"}));
}

INSTANTIATE_TEST_SUITE_P(Banks, BadBanks,
                         ::testing::Values(BadBank{"Missing", std::nullopt}, BadBank{"Empty", std::string()},
                                           BadBank{"NoFourCharacterIdiom",
                                                   std::string("题库的说明\n[1]一二三\t\\nx\n[1]一二三四五\t\\ny\n")}),
                         [](const auto& p) { return std::string(p.param.name); });

class SmallBank : public bktest::BopkinFixture {
protected:
    void SetUp() override {
        BopkinFixture::SetUp();
        // Packs the oddities of a bank file together: a byte order mark, a heading, Windows line
        // ends, a blank line, an idiom without an explanation and one of two characters. Three
        // idioms remain.
        bank = "\xEF\xBB\xBF小题库\r\n[1]甲甲甲甲\t\\n一\r\n[1]乙乙乙乙\t\\n二\r\n\r\n[1]丙丙丙丙\r\n[1]太短\t\\n三\r\n";
        launch();
        startPlaying();
    }
    // Fills both gaps of the current idiom and waits for the next one. A failed assertion here
    // leaves only this helper, not the test that called it.
    void complete() {
        auto need = game()->wordBox()->emptyWords();
        ASSERT_EQ(need.size(), 2u);
        tapMole(*standing(0, need[0]));
        tapMole(*standing(1, need[1]));
        ASSERT_TRUE(game()->wordBox()->emptyWords().empty());
        runFor(2000);
        frames(26);
    }
};

TEST_F(SmallBank, EveryIdiomGivesOneSpareCharacter) {
    EXPECT_EQ(gs()->wordList.size(), 3u);
    auto spares = game()->spareWords();
    // The spares come in no promised order, so both lists are sorted. Each idiom repeats one
    // character, so a spare shows which idiom it came from.
    std::sort(spares.begin(), spares.end());
    Words all{"丙", "乙", "甲"};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(spares, all);
}

TEST_F(SmallBank, AfterTheLastIdiomTheOrderIsReshuffledAndPlayGoesOn) {
    std::multiset<std::string> seen;
    const int next = played("bopkin.s_next_word");
    // Six rounds are two passes over three idioms. Picking at random each time could give counts
    // such as 3, 2 and 1, which the checks below would reject.
    for (int i = 0; i < 6; ++i) {
        auto q = game()->wordBox()->question();
        ASSERT_TRUE(q);
        seen.insert(q->word);
        complete();
    }
    EXPECT_EQ(played("bopkin.s_next_word"), next + 6);
    EXPECT_EQ(seen.count("甲甲甲甲"), 2u);  // two whole passes over three idioms
    EXPECT_EQ(seen.count("乙乙乙乙"), 2u);
    EXPECT_EQ(seen.count("丙丙丙丙"), 2u);
    // Six finished idioms at 200 points each.
    EXPECT_EQ(gs()->gameScore, 1200);
}

}  // namespace
