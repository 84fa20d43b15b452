// The rules at their edges: level set-up, trapping, matching and mismatching, swimming off the
// screen, the tap line, bubbles passing trapped fish, time over, the last level, pause.
#include <cmath>
#include <set>

#include "ShellopFixture.h"
#include "games/shellop/vo/LevelVO.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/BoxManager.h"
#include "runtime/Clip.h"

using namespace sltest;
using gamebase::GameManager;

namespace {

class Play : public ShellopFixture {};

TEST(Levels, TwoToSixPairs) {
    std::vector<int> pairs;
    for (auto& l : shellop::LevelVO::createList()) pairs.push_back(l.pair);
    EXPECT_EQ(pairs, (std::vector<int>{2, 3, 4, 5, 6}));
}

// Level 1 on several seeds: four fish of two kinds, the first two of the list swimming left from
// beyond the right edge, the others right from beyond the left one.
TEST_F(Play, LevelOneHasTwoPairsTheFirstTwoSwimmingLeft) {
    std::set<bool> sameWay;
    for (std::uint64_t s : {3u, 11u, 12u, 29u, 41u, 77u}) {
        SCOPED_TRACE(s);
        TearDown();
        SetUp();
        seed = s;
        launch();
        startPlaying();
        auto list = fish();
        ASSERT_EQ(list.size(), 4u);
        std::map<int, int> kinds;
        for (size_t i = 0; i < list.size(); ++i) {
            auto& f = list[i];
            ++kinds[f->id()];
            EXPECT_EQ(f->direction(), i < 2 ? -1 : 1);
            EXPECT_EQ(f->scaleX(), static_cast<float>(f->direction()));
            EXPECT_GE(f->speed(), Fish::SPEED_MIN);
            EXPECT_LE(f->speed(), Fish::SPEED_MAX);
            EXPECT_EQ(f->status(), Fish::STATUS_FREE);
            EXPECT_GE(f->y(), game()->bounds().bUp);
            EXPECT_LE(f->y(), game()->bounds().bDown);
            EXPECT_TRUE(f->content()->parent() == game()->containerFish().get());
        }
        ASSERT_EQ(kinds.size(), 2u);
        for (auto& [id, n] : kinds) {
            EXPECT_EQ(n, 2) << id;
            EXPECT_GE(id, 1);
            EXPECT_LE(id, 6);
        }
        sameWay.insert(list[0]->id() == list[1]->id() || list[2]->id() == list[3]->id());
        EXPECT_EQ(played("shellop.s_pass_level"), 1);
        EXPECT_TRUE(game()->timer()->useUpdate());
    }
    // Over these seeds a pair both ways and a pair split up both occur.
    EXPECT_EQ(sameWay.size(), 2u);
}

TEST_F(Play, FishEnterFromOffTheScreen) {
    launch();
    startPlaying();
    // As made: none has swum yet.
    for (auto& f : fish()) {
        if (f->direction() > 0) {
            EXPECT_GE(f->x(), -400);
            EXPECT_LT(f->x(), 50);
        } else {
            EXPECT_GE(f->x(), 1024 + 50);
            EXPECT_LT(f->x(), 1024 + 400);
        }
    }
}

// Trap A, hit B of another kind: A swims on free, B is trapped, -50 (never below 0) and 5 s off
// the clock; a fish of B's kind then matches B for 100.
TEST_F(Play, TrapThenMismatchThenMatch) {
    launch();
    startPlaying();
    auto a = fish()[0];
    auto b = otherKindThan(a->id());
    ASSERT_TRUE(b);
    game()->timer()->setCurTime(10);
    const int hits = played("shellop.s_hit");
    hit(*a);
    EXPECT_EQ(a->status(), Fish::STATUS_TRAPPED);
    EXPECT_TRUE(a->content()->getChildByName("bubble")->visible);
    EXPECT_EQ(played("shellop.s_hit"), hits + 1);
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_EQ(game()->timer()->curTime(), 10);
    EXPECT_TRUE(Bubble::list().empty());

    hit(*b);
    EXPECT_EQ(a->status(), Fish::STATUS_FREE);
    EXPECT_FALSE(a->content()->getChildByName("bubble")->visible);
    EXPECT_EQ(b->status(), Fish::STATUS_TRAPPED);
    EXPECT_EQ(gs()->gameScore, 0);  // -50 from 0 stays 0
    EXPECT_EQ(game()->timer()->curTime(), 15);
    EXPECT_EQ(played("shellop.s_hit"), hits + 2);
    int trapped = 0;
    for (auto& f : fish()) trapped += f->status() == Fish::STATUS_TRAPPED;
    EXPECT_EQ(trapped, 1);

    std::shared_ptr<Fish> twin;
    for (auto& f : ofKind(b->id()))
        if (f != b) twin = f;
    hit(*twin);
    EXPECT_EQ(b->status(), Fish::STATUS_MATCHED);
    EXPECT_EQ(twin->status(), Fish::STATUS_MATCHED);
    EXPECT_EQ(gs()->gameScore, 100);
    EXPECT_EQ(played("shellop.s_match"), 1);
    EXPECT_EQ(b->content()->getChildByName("bubble")->visible, true);
    // Matched fish float up and leave the list once above the screen.
    const float y0 = b->y();
    frames(1);
    EXPECT_FLOAT_EQ(b->y(), y0 - 10);
    frames(80);
    EXPECT_EQ(b->status(), Fish::STATUS_REMOVED);
    EXPECT_EQ(std::count(Fish::list().begin(), Fish::list().end(), b), 0);
    EXPECT_FALSE(b->content()->parent());

}

// A mismatch costs 50 points, never below 0.
TEST_F(Play, AMismatchCostsFiftyPointsDownToZero) {
    struct Case {
        int before, after;
    };
    for (Case c : {Case{0, 0}, Case{30, 0}, Case{50, 0}, Case{120, 70}}) {
        SCOPED_TRACE(c.before);
        TearDown();
        SetUp();
        launch();
        startPlaying();
        gs()->gameScore = c.before;
        auto a = fish()[0];
        hit(*a);
        hit(*otherKindThan(a->id()));
        EXPECT_EQ(gs()->gameScore, c.after);
        runFor(1100);  // the display counts to it in a second
        EXPECT_EQ(game()->uiScore()->score(), c.after);
    }
}

// A fish that swims off comes back from the same side, turned, at speed 4 and free; a trapped one
// too, and the next hit traps without any comparison.
TEST_F(Play, FishTurnAtTheEdgesAndComeBackFree) {
    struct Case {
        int direction;
        bool trapped;
    };
    for (Case c : {Case{1, false}, Case{-1, false}, Case{1, true}, Case{-1, true}}) {
        SCOPED_TRACE(std::to_string(c.direction) + (c.trapped ? " trapped" : " free"));
        TearDown();
        SetUp();
        launch();
        startPlaying();
        std::shared_ptr<Fish> f;
        for (auto& x : fish())
            if (x->direction() == c.direction) f = x;
        ASSERT_TRUE(f);
        if (c.trapped) hit(*f);
        ASSERT_EQ(f->status(), c.trapped ? Fish::STATUS_TRAPPED : Fish::STATUS_FREE);
        const int hits = played("shellop.s_hit");
        f->setX(c.direction > 0 ? 1124 - static_cast<float>(f->speed()) + 1 : -100 + static_cast<float>(f->speed()) - 1);
        frames(1);
        EXPECT_EQ(f->direction(), -c.direction);
        EXPECT_EQ(f->scaleX(), static_cast<float>(-c.direction));
        EXPECT_EQ(f->speed(), 4);
        EXPECT_EQ(f->status(), Fish::STATUS_FREE);
        if (c.direction > 0) {
            EXPECT_GE(f->x(), 1074);
            EXPECT_LE(f->x(), 1124);
        } else {
            EXPECT_GE(f->x(), -100);
            EXPECT_LE(f->x(), -50);
        }
        EXPECT_GE(f->y(), game()->bounds().bUp);
        EXPECT_LE(f->y(), game()->bounds().bDown);
        EXPECT_EQ(std::floor(f->x()), f->x());
        EXPECT_EQ(std::floor(f->y()), f->y());
        // Nothing trapped now: the next hit only traps.
        auto g = otherKindThan(f->id());
        hit(*g);
        EXPECT_EQ(g->status(), Fish::STATUS_TRAPPED);
        EXPECT_EQ(f->status(), Fish::STATUS_FREE);
        EXPECT_EQ(gs()->gameScore, 0);
        EXPECT_EQ(played("shellop.s_hit"), hits + 1);
    }
}

// The tap line is in the game's own coordinates: the host may scale the game.
TEST_F(Play, TapsBelowTheLineShootNothing) {
    struct Case {
        float scaleX, scaleY, gameY;
        bool shoots;
    };
    const Case cases[] = {
        {1, 1, 400, true},         {1, 1, 680, true},           {1, 1, 681, false},        {1, 1, 760, false},
        {0.8333f, 0.8333f, 670, true}, {0.8333f, 0.8333f, 690, false}, {1.1094f, 0.8333f, 679, true},
        {1.1094f, 0.8333f, 700, false},
    };
    launch();
    startPlaying();
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scaleX) + " " + std::to_string(c.gameY));
        host->scaleX = c.scaleX;
        host->scaleY = c.scaleY;
        const size_t before = Bubble::list().size();
        const float rot = game()->tirtle()->rotation();
        tapGame({300, c.gameY});
        EXPECT_EQ(Bubble::list().size(), before + (c.shoots ? 1 : 0));
        if (c.shoots) {
            auto b = Bubble::list().back();
            rt::Point t = game()->tirtle()->position();
            double a = std::atan2(c.gameY - t.y, 300 - t.x);
            EXPECT_NEAR(b->x(), t.x + 80 * std::cos(a), 0.01);
            EXPECT_NEAR(b->y(), t.y + 80 * std::sin(a), 0.01);
            EXPECT_NEAR(std::hypot(b->velocity().x, b->velocity().y), 26, 1e-3);
            EXPECT_NEAR(game()->tirtle()->rotation(), a * 180 / 3.14159265358979 + 90, 1e-3);
            EXPECT_TRUE(game()->tirtle()->shooting());
        } else {
            EXPECT_EQ(game()->tirtle()->rotation(), rot);
        }
    }
    host->scaleX = host->scaleY = 1;
    // The turtle plays its shot and stands again on frame 1.
    frames(12);
    EXPECT_EQ(game()->tirtle()->currentFrame(), 1);
    EXPECT_FALSE(game()->tirtle()->shooting());
}

TEST_F(Play, TapsDoNothingWhileTheGateIsClosed) {
    launch();
    frames(2);
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(24);  // the countdown runs
    tapGame({512, 300});
    EXPECT_TRUE(Bubble::list().empty());
}

// Bubbles fly off the screen and go back to the pool.
TEST_F(Play, BubblesLeaveTheScreenAndAreReused) {
    launch();
    startPlaying();
    for (auto& f : fish()) f->setY(600);
    tapGame({512, 100});
    auto first = Bubble::list().at(0);
    frames(40);
    EXPECT_TRUE(Bubble::list().empty());
    EXPECT_EQ(first->status(), Bubble::STATUS_GONE);
    EXPECT_FALSE(first->content()->parent());
    tapGame({512, 100});
    EXPECT_EQ(Bubble::list().at(0), first);
}

// A bubble through a trapped or a matched fish flies on.
TEST_F(Play, BubblesPassTrappedAndMatchedFish) {
    for (bool matched : {false, true}) {
        SCOPED_TRACE(matched ? "matched" : "trapped");
        TearDown();
        SetUp();
        launch();
        startPlaying();
        auto a = fish()[0];
        hit(*a);
        if (matched) {
            std::shared_ptr<Fish> twin;
            for (auto& f : ofKind(a->id()))
                if (f != a) twin = f;
            hit(*twin);
            ASSERT_EQ(a->status(), Fish::STATUS_MATCHED);
        }
        const int score = gs()->gameScore;
        const int hits = played("shellop.s_hit"), matches = played("shellop.s_match");
        clearWaterAround(*a);
        auto b = bubbleInto(*a, matched ? 16 : Bubble::SPEED);
        frames(1);
        EXPECT_TRUE(b->hitTestObject(*a->content()));
        frames(2);
        EXPECT_EQ(b->status(), Bubble::STATUS_FLYING);
        EXPECT_LT(b->y(), a->y());
        EXPECT_EQ(a->status(), matched ? Fish::STATUS_MATCHED : Fish::STATUS_TRAPPED);
        EXPECT_EQ(gs()->gameScore, score);
        EXPECT_EQ(played("shellop.s_hit"), hits);
        EXPECT_EQ(played("shellop.s_match"), matches);
    }
}

// With 2 s left a mismatch takes the clock to its total; time runs out at the next full second,
// and the end scene follows 2000 ms later with "lose".
TEST_F(Play, AMismatchWithTwoSecondsLeftEndsTheGame) {
    launch();
    startPlaying();
    auto a = fish()[0];
    auto b = otherKindThan(a->id());
    hit(*a);
    game()->timer()->setCurTime(98);
    hit(*b);
    EXPECT_EQ(game()->timer()->curTime(), 100);
    EXPECT_FALSE(game()->isOver());
    int n = 0;
    while (!game()->isOver() && n < 30) {
        frames(1);
        ++n;
    }
    ASSERT_TRUE(game()->isOver());
    EXPECT_LE(n, 24);
    EXPECT_FALSE(gs()->win);
    EXPECT_FALSE(GameManager::I()->canClick);
    // Late hits count for nothing.
    auto c = otherKindThan(b->id());
    ASSERT_TRUE(c);
    const int score = gs()->gameScore;
    hit(*c);
    EXPECT_EQ(c->status(), Fish::STATUS_FREE);
    EXPECT_EQ(gs()->gameScore, score);
    runFor(1900);
    EXPECT_EQ(sceneName(), "SceneGame");
    runFor(200);
    EXPECT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(played("sound_b_lose"), 1);
    EXPECT_EQ(played("sound_b_win"), 0);
    EXPECT_EQ(host->shareScores, (std::vector<int>{score}));
}

// Each cleared level brings the next 3000 ms later, with a new clock; the fifth ends the game
// 3000 ms after the last match with "win".
TEST_F(Play, ClearingFiveLevelsWins) {
    launch();
    startPlaying();
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(game()->step(), level);
        ASSERT_EQ(fish().size(), static_cast<size_t>(2 * (level + 1)));
        ASSERT_EQ(game()->uiLevel()->score(), level);
        frames(24 * 3);
        EXPECT_EQ(game()->timer()->curTime(), 3);
        clearLevel();
        EXPECT_FALSE(GameManager::I()->canClick);
        EXPECT_FALSE(game()->timer()->useUpdate());
        EXPECT_EQ(gs()->gameScore, 100 * (level * (level + 1) / 2 + level));  // 100 a pair, never a mismatch
        if (level < 5) {
            runFor(2950);
            EXPECT_EQ(game()->step(), level);
            runFor(100);
            EXPECT_EQ(game()->step(), level + 1);
            EXPECT_EQ(game()->timer()->curTime(), 0);
            EXPECT_TRUE(GameManager::I()->canClick);
            EXPECT_EQ(played("shellop.s_pass_level"), level + 1);
        }
    }
    EXPECT_TRUE(gs()->win);
    runFor(2950);
    EXPECT_EQ(sceneName(), "SceneGame");
    runFor(100);
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(played("sound_b_win"), 1);
    EXPECT_EQ(host->shareScores, (std::vector<int>{2000}));
}

// The exit box pauses: fish, bubbles and the clock stand still; "继续玩" lets them go on.
TEST_F(Play, PauseAndResume) {
    launch();
    startPlaying();
    frames(30);
    tapGame({512, 200});
    ASSERT_EQ(Bubble::list().size(), 1u);
    auto b = Bubble::list()[0];
    ASSERT_TRUE(tapNamed("back_btn"));
    frames(1);
    ASSERT_TRUE(find("yes_btn"));
    EXPECT_TRUE(gs()->pause);
    std::vector<float> xs;
    for (auto& f : fish()) xs.push_back(f->x());
    const rt::Point bp = b->position();
    const double t = game()->timer()->curTime();
    auto st = std::dynamic_pointer_cast<rt::Clip>(fish()[0]->content()->getChildByName("st_mc"));
    const int frame = st->currentFrame();
    frames(24 * 3);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(fish()[i]->x(), xs[i]);
    EXPECT_EQ(b->position().y, bp.y);
    EXPECT_EQ(game()->timer()->curTime(), t);
    EXPECT_EQ(st->currentFrame(), frame);
    ASSERT_TRUE(tapNamed("no_btn"));
    frames(24 * 2 + 3);
    EXPECT_FALSE(gs()->pause);
    EXPECT_NE(fish()[0]->x(), xs[0]);
    EXPECT_GT(game()->timer()->curTime(), t);
    EXPECT_NE(st->currentFrame(), frame);
}

// Paused through the wait between levels: the next level comes, but its clock waits for the resume.
TEST_F(Play, APauseBetweenLevelsKeepsTheNextClockStill) {
    launch();
    startPlaying();
    clearLevel();
    EXPECT_FALSE(tapNamed("back_btn") && find("yes_btn"));  // the gate is closed: the back button is inert
    gamebase::GameEventDispatcher::send(gamebase::GameEvent::PAUSE_GAME);
    runFor(5000);
    EXPECT_EQ(game()->step(), 2);
    EXPECT_EQ(game()->timer()->curTime(), 0);
    for (auto& f : fish()) {
        auto st = std::dynamic_pointer_cast<rt::Clip>(f->content()->getChildByName("st_mc"));
        EXPECT_FALSE(st->isPlaying());
    }
    gamebase::GameEventDispatcher::send(gamebase::GameEvent::RESUME_GAME);
    runFor(2100);
    EXPECT_EQ(game()->timer()->curTime(), 2);
}

// The help box opens over a dim layer from the cover and closes with its button.
TEST_F(Play, HelpBoxOpensAndCloses) {
    launch();
    frames(2);
    ASSERT_TRUE(tapNamed("help_btn"));
    frames(1);
    auto box = gamebase::BoxManager::peek()->box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->name(), "BoxHelp");
    EXPECT_EQ(box->position().x, 512);
    EXPECT_EQ(box->position().y, 384);
    EXPECT_TRUE(find("box_dim"));
    ASSERT_TRUE(tapNamed("close_btn"));
    frames(1);
    EXPECT_FALSE(gamebase::BoxManager::peek()->box());
    EXPECT_EQ(played("sound_b_click"), 2);
    EXPECT_EQ(sceneName(), "SceneCover");
}

// Leaving the game scene returns every piece to its pool and stops the music.
TEST_F(Play, LeavingTheGameReleasesEverything) {
    launch();
    startPlaying();
    tapGame({512, 300});
    ASSERT_FALSE(Bubble::list().empty());
    ASSERT_TRUE(tapNamed("back_btn"));
    frames(1);
    ASSERT_TRUE(tapNamed("yes_btn"));
    EXPECT_TRUE(host->exited);
    EXPECT_TRUE(Fish::list().empty());
    EXPECT_TRUE(Bubble::list().empty());
    EXPECT_FALSE(shellop::GameSingleton::peek());
    frames(48);
}

}  // namespace
