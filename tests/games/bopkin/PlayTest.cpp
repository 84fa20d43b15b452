// Hits, scoring, the word box, the mole cycle and pause, on a game scene in play.
#include "BopkinFixture.h"
#include "games/bopkin/vo/SuslikVO.h"
#include "gamebase/display/ui/UIGameBase.h"
#include "gamebase/event/GameEventDispatcher.h"

using bopkin::GameSingleton;
using bopkin::Susliks;
using bopkin::WordBoxItem;
using Words = std::vector<std::string>;

namespace {

class Play : public bktest::BopkinFixture {
protected:
    void SetUp() override {
        BopkinFixture::SetUp();
        launch();
        startPlaying();
    }
    // The score flies on the scene skin, by the value they show.
    std::vector<int> flies() {
        std::vector<int> out;
        for (auto& c : game()->content()->children())
            if (c->typeName == "FlyScore")
                if (auto e = gamebase::UIGameBase::of(c.get()))
                    if (auto* v = std::any_cast<int>(&e->data())) out.push_back(*v);
        return out;
    }
};

TEST_F(Play, TwoBlanksWithTheSameCharacterFillLeftFirst) {
    ask("一心一意", {2, 0});
    EXPECT_EQ(cellTexts(), (Words{"", "心", "", "意"}));
    EXPECT_EQ(game()->wordBox()->emptyWords(), (Words{"一", "一"}));
    const int right = played("bopkin.s_right"), star = played("sound_b_star");

    auto a = standing(0, "一");
    tapMole(*a);
    EXPECT_EQ(cellTexts(), (Words{"一", "心", "", "意"}));
    EXPECT_EQ(game()->wordBox()->items()[0]->color(), WordBoxItem::RED);
    EXPECT_EQ(game()->wordBox()->items()[1]->color(), WordBoxItem::WHITE);
    EXPECT_EQ(a->status(), Susliks::STATUS_RIGHT);
    EXPECT_EQ(gs()->gameScore, 100);

    tapMole(*standing(1, "一"));
    EXPECT_EQ(cellTexts(), (Words{"一", "心", "一", "意"}));
    EXPECT_TRUE(game()->wordBox()->emptyWords().empty());
    EXPECT_EQ(gs()->gameScore, 200);
    EXPECT_EQ(played("bopkin.s_right"), right + 2);
    EXPECT_EQ(played("sound_b_star"), star + 2);
    EXPECT_EQ(flies(), (std::vector<int>{100, 100}));
}

TEST_F(Play, AHitAfterTheIdiomIsCompleteCostsFiftyAndTheNextComesTwoSecondsLater) {
    ask("守株待兔", {1, 3});
    tapMole(*standing(0, "株"));
    tapMole(*standing(1, "兔"));
    ASSERT_EQ(gs()->gameScore, 200);
    const int next = played("bopkin.s_next_word"), wrong = played("bopkin.s_wrong");

    auto late = standing(2, "兔");  // needed a moment ago, judged by the box as it is now
    tapMole(*late);
    EXPECT_EQ(gs()->gameScore, 150);
    EXPECT_EQ(late->status(), Susliks::STATUS_WRONG);
    EXPECT_EQ(played("bopkin.s_wrong"), wrong + 1);

    runFor(1950);
    EXPECT_EQ(played("bopkin.s_next_word"), next);
    runFor(100);
    EXPECT_EQ(played("bopkin.s_next_word"), next + 1);
    frames(26);
    auto q = game()->wordBox()->question();
    ASSERT_TRUE(q);
    EXPECT_EQ(game()->wordBox()->emptyWords().size(), 2u);
    EXPECT_FLOAT_EQ(game()->wordBox()->x(), bopkin::WordBox::REST_X);
}

TEST_F(Play, ASpareCharacterEqualToANeededOneCountsAsRight) {
    ask("对牛弹琴", {0, 1});
    auto m = game()->susliks()[3];
    m->setData(std::string("牛"));  // whatever the mole was given, only the value counts
    m->setStatus(Susliks::STATUS_STAND);
    tapMole(*m);
    EXPECT_EQ(gs()->gameScore, 100);
    EXPECT_EQ(cellTexts(), (Words{"", "牛", "弹", "琴"}));
}

TEST_F(Play, TheScoreNeverGoesBelowZeroButTheFlyShowsTheLoss) {
    ask("画龙点睛", {0, 3});
    ASSERT_EQ(gs()->gameScore, 0);
    tapMole(*standing(0, "蛇"));
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(flies(), (std::vector<int>{-50}));
    tapMole(*standing(1, "画"));
    tapMole(*standing(2, "鸟"));
    EXPECT_EQ(gs()->gameScore, 50);
    frames(30);
    EXPECT_EQ(game()->score()->score(), 50);  // the display has counted to it
}

// Only a standing mole with a character takes a hit; a rising, sinking or hit mole does not.
TEST_F(Play, TapsOnMolesThatAreNotStandingDoNothing) {
    ask("亡羊补牢", {0, 1});
    for (int s : {Susliks::STATUS_HOLE, Susliks::STATUS_UP, Susliks::STATUS_RIGHT, Susliks::STATUS_WRONG,
                  Susliks::STATUS_DOWN}) {
        SCOPED_TRACE(s);  // the tap reaches the mole in every state
        auto m = game()->susliks()[4];
        m->setStatus(s);
        m->setData(std::string("亡"));
        tap(*m->content());
        EXPECT_EQ(m->status(), s) << "state " << s;
        EXPECT_EQ(gs()->gameScore, 0) << "state " << s;
    }
    auto empty = game()->susliks()[4];
    empty->setData(std::any{});
    empty->setStatus(Susliks::STATUS_STAND);
    tap(*empty->content());
    EXPECT_EQ(gs()->gameScore, 0);
    tap(*standing(4, "亡")->content());  // the same tap on a standing mole counts
    EXPECT_EQ(gs()->gameScore, 100);
}

TEST_F(Play, ARisingMoleMostlyCarriesANeededCharacter) {
    ask("杯弓蛇影", {1, 2});
    int needed = 0;
    const int n = 400;
    auto m = game()->susliks()[0];
    for (int i = 0; i < n; ++i) {
        m->setStatus(Susliks::STATUS_UP);
        needed += m->word() == "弓" || m->word() == "蛇";
        const auto& spares = game()->spareWords();
        EXPECT_TRUE(m->word() == "弓" || m->word() == "蛇" ||
                    std::find(spares.begin(), spares.end(), m->word()) != spares.end());
    }
    // 65 % needed, plus spares that happen to match: well above half, well below all.
    EXPECT_GT(needed, n * 55 / 100);
    EXPECT_LT(needed, n * 85 / 100);
}

TEST_F(Play, MolesRiseStandAndSinkOnTheirTimers) {
    auto m = game()->susliks()[5];
    for (int trial = 0; trial < 6; ++trial) {
        m->setStatus(Susliks::STATUS_HOLE);
        int ticks = 0;
        while (m->status() == Susliks::STATUS_HOLE && ticks < 300) {
            frames(1);
            ++ticks;
        }
        EXPECT_EQ(m->status(), Susliks::STATUS_UP);
        EXPECT_GE(ticks, 72);
        EXPECT_LE(ticks, 143);
        m->setStatus(Susliks::STATUS_STAND);
        ticks = 0;
        while (m->status() == Susliks::STATUS_STAND && ticks < 300) {
            frames(1);
            ++ticks;
        }
        EXPECT_EQ(m->status(), Susliks::STATUS_DOWN);
        EXPECT_GE(ticks, 48);
        EXPECT_LE(ticks, 95);
        frames(12);  // the sinking animation ends in the hole
        EXPECT_EQ(m->status(), Susliks::STATUS_HOLE);
    }
    // A right hit goes back into the hole, a wrong one stands again with the same character.
    m->setData(std::string("字"));
    m->setStatus(Susliks::STATUS_WRONG);
    frames(14);
    EXPECT_EQ(m->status(), Susliks::STATUS_STAND);
    EXPECT_EQ(m->word(), "字");
    auto sign = std::dynamic_pointer_cast<rt::Container>(m->content()->findByName("word_txt"));
    ASSERT_TRUE(sign);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(sign->getChildByName("_txt"))->text(), "字");
    m->setStatus(Susliks::STATUS_RIGHT);
    frames(18);
    EXPECT_EQ(m->status(), Susliks::STATUS_HOLE);
}

// The exit box pauses the clock and the moles, but not the 2000 ms wait for the next idiom.
TEST_F(Play, PauseHoldsClockAndMolesButNotTheNextIdiomWait) {
    ask("掩耳盗铃", {2, 3});
    tapMole(*standing(0, "盗"));
    tapMole(*standing(1, "铃"));
    auto hole = game()->susliks()[2];
    hole->setStatus(Susliks::STATUS_HOLE);
    auto up = game()->susliks()[3];
    up->setStatus(Susliks::STATUS_UP);
    const int next = played("bopkin.s_next_word");

    tap(*find("back_btn"));
    ASSERT_TRUE(find("yes_btn"));
    ASSERT_TRUE(gs()->pause);
    const double t = game()->clock()->curTime();
    const int upFrame = std::dynamic_pointer_cast<rt::Clip>(up->content()->getChildByName("st_mc"))->currentFrame();
    runFor(2100);
    EXPECT_EQ(played("bopkin.s_next_word"), next + 1);  // the wait went on
    EXPECT_DOUBLE_EQ(game()->clock()->curTime(), t);
    runFor(5000);
    EXPECT_EQ(hole->status(), Susliks::STATUS_HOLE);  // 3-6 s passed, but not while paused
    EXPECT_EQ(up->status(), Susliks::STATUS_UP);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(up->content()->getChildByName("st_mc"))->currentFrame(), upFrame);

    tap(*find("no_btn"));
    EXPECT_FALSE(gs()->pause);
    runFor(6100);
    EXPECT_NE(hole->status(), Susliks::STATUS_HOLE);
    EXPECT_GE(game()->clock()->curTime(), t + 6);
}

TEST_F(Play, TheScreenSleepingPausesTheRoundAndWakingResumesOnlyThatPause) {
    auto sleepWake = [&](const char* type) {
        contract::ZavGameEvent e(type);
        stage().dispatchEvent(e);
    };
    const double t = game()->clock()->curTime();
    sleepWake(contract::ZavGameEvent::DEACTIVATE);
    EXPECT_TRUE(gs()->pause);
    EXPECT_FALSE(find("yes_btn")) << "a sleep is not the player's pause: no exit box";
    runFor(5000);
    EXPECT_DOUBLE_EQ(game()->clock()->curTime(), t);
    sleepWake(contract::ZavGameEvent::ACTIVATE);
    EXPECT_FALSE(gs()->pause);
    runFor(2000);
    EXPECT_GE(game()->clock()->curTime(), t + 1);

    // Paused by the player, then asleep and awake: still paused, until the player goes on.
    tap(*find("back_btn"));
    ASSERT_TRUE(find("yes_btn"));
    const double held = game()->clock()->curTime();
    sleepWake(contract::ZavGameEvent::DEACTIVATE);
    sleepWake(contract::ZavGameEvent::ACTIVATE);
    runFor(3000);
    EXPECT_TRUE(gs()->pause);
    EXPECT_DOUBLE_EQ(game()->clock()->curTime(), held);
    tap(*find("no_btn"));
    EXPECT_FALSE(gs()->pause);
}

TEST_F(Play, TimeOverIgnoresHitsAndEndsTwoSecondsLaterAfterAPendingIdiom) {
    ask("井底之蛙", {0, 2});
    game()->clock()->setCurTime(99);
    tapMole(*standing(0, "井"));
    tapMole(*standing(1, "之"));  // completed in the last second
    const double done = runtime().clock().now();
    const int score = gs()->gameScore, next = played("bopkin.s_next_word");
    ASSERT_EQ(score, 200);
    while (!game()->isOver() && runtime().clock().now() - done < 1100) frames(1);
    ASSERT_TRUE(game()->isOver());
    const double over = runtime().clock().now();
    EXPECT_FALSE(gamebase::GameManager::I()->canClick);
    EXPECT_TRUE(gs()->win);
    EXPECT_EQ(game()->clock()->curTime(), 100);

    // Hits after the time ran out count for nothing, even when sent straight to the hub.
    runFor(100);
    auto m = standing(2, "蛙");
    gamebase::GameEventDispatcher::send(GameSingleton::HIT_SUSLIKS, bopkin::SuslikVO{{}, m}.wrap());
    tapMole(*m);
    EXPECT_EQ(gs()->gameScore, score);
    EXPECT_EQ(m->status(), Susliks::STATUS_STAND);

    runFor(done + 2000 - runtime().clock().now() + 1);  // the idiom's wait ends first
    EXPECT_EQ(played("bopkin.s_next_word"), next + 1);
    EXPECT_EQ(sceneName(), "SceneGame");
    runFor(over + 2000 - runtime().clock().now() + 1);
    EXPECT_EQ(sceneName(), "SceneEnd");
    ASSERT_EQ(host->shareScores.size(), 1u);
    EXPECT_EQ(host->shareScores[0], score);
    EXPECT_GT(played("sound_b_win"), 0);
}

}  // namespace
