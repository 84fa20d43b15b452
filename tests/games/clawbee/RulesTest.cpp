// The rules at their edges: rows and refills, the fish guarantee, the claw's swing, shot, limit and
// haul speeds, scoring, cumulative targets, time over, pause, the end scene's counts, and leaving
// with a swimmer in the claw.
#include <set>

#include "ClawbeeFixture.h"
#include "games/clawbee/scenes/SceneCover.h"
#include "games/clawbee/scenes/SceneEnd.h"
#include "games/clawbee/vo/ScoreListVO.h"
#include "gamebase/GameController.h"
#include "gamebase/display/effect/FlyScore.h"
#include "gamebase/utils/GameObjectPoor2.h"

using clawbee::Fish;
using clawbee::SceneGame;
using clawbee::Tibo;
using gamebase::GameManager;

namespace {

class Rules : public cbtest::ClawbeeFixture {};

TEST_F(Rules, RowsLieEvenlyOverTheWaterAndEachHoldsOneSwimmerStartingAtAnEdge) {
    startPlaying();
    auto g = game();
    const auto& b = g->bounds();
    EXPECT_EQ(g->lineYList(), (std::vector<int>{300, 420, 540, 660}));
    EXPECT_FALSE(find("range"));  // read, then removed
    ASSERT_EQ(swimmers().size(), 4u);
    for (int row = 0; row < 4; ++row) {
        auto& f = *swimmers()[static_cast<size_t>(row)];
        EXPECT_EQ(f.posID, row);
        EXPECT_EQ(f.direction(), SceneGame::ROW_DIRECTIONS[row]);
        EXPECT_EQ(f.scaleX(), static_cast<float>(f.direction()));
        EXPECT_GE(f.speed(), Fish::SPEED_MIN);
        EXPECT_LE(f.speed(), Fish::SPEED_MAX);
        double edge = f.direction() < 0 ? b.bRight : b.bLeft;
        // One frame of swimming may have passed since it was put in.
        EXPECT_LE(std::abs(f.x() - edge), Fish::START_JITTER + Fish::SPEED_MAX) << row;
        EXPECT_EQ(f.y(), g->lineYList()[static_cast<size_t>(row)]);
    }
}

TEST_F(Rules, ASwimmerLeavingAtTheFarSideIsReplacedOnItsRowSwimmingBack) {
    startPlaying();
    auto first = swimmers()[0];  // row 0, swimming left
    const int rowCount = static_cast<int>(swimmers().size());
    ASSERT_TRUE(framesUntil([&] { return first->inPool(); }, 24 * 12));
    EXPECT_EQ(static_cast<int>(swimmers().size()), rowCount);
    std::shared_ptr<Fish> replacement;
    for (auto& f : swimmers())
        if (f->posID == 0) replacement = f;
    ASSERT_TRUE(replacement);
    EXPECT_EQ(replacement->direction(), 1);
    EXPECT_LE(std::abs(replacement->x() - game()->bounds().bLeft), Fish::START_JITTER + Fish::SPEED_MAX);
}

// With no fish left to chance, a swimmer is a fish only when no real fish swims.
TEST_F(Rules, ASwimmerAddedWhileNoFishSwimsIsAlwaysAFish) {
    startPlaying();
    gs()->showFishPer = 0;
    game()->tibo()->letGo();
    auto copy = swimmers();
    for (auto& f : copy) f->dispose();
    // The next level start refills all four rows: only the first can be a fish.
    frames(30);
    EXPECT_TRUE(swimmers().empty());  // an emptied row stays empty until a swimmer asks for a new one
    tibo()->claw()->setRotation(0);
    // Refill through the scene's own path: swimmers leaving ask for new ones.
    for (int row = 0; row < 4; ++row) {
        auto f = clawbee::GameSingleton::getRubbish(1);
        f->init(game()->bounds(), row, game()->lineYList()[static_cast<size_t>(row)], 1);
        f->setX(static_cast<float>(game()->bounds().bRight) - 1);  // leaves on the next frame
        std::dynamic_pointer_cast<rt::Container>(find("containerFish"))->addChild(f->content());
    }
    frames(1);
    ASSERT_EQ(swimmers().size(), 4u);
    int fish = 0;
    for (auto& f : swimmers()) fish += f->isFish;
    EXPECT_EQ(fish, 1);
    // From now on, during a level, a fish swims at every moment but while the only one is hauled in.
    for (int frame = 0; frame < 24 * 40 && game() && !game()->isOver(); ++frame) {
        if (frame % 50 == 0) press();
        if (frame % 50 == 25) release();
        frames(1);
        if (game()->passing()) continue;  // between levels the passing catch's row stays empty
        bool hauling = tibo()->fish() && tibo()->fish()->isFish;
        ASSERT_TRUE(Fish::fishCount() >= 1 || hauling) << "frame " << frame;
    }
}

TEST_F(Rules, TheClawSwingsTwoDegreesAFrameAndTurnsAtSeventy) {
    startPlaying();
    auto& claw = *tibo()->claw();
    float last = claw.rotation();
    int turns = 0;
    float most = 0;
    for (int i = 0; i < 200; ++i) {
        frames(1);
        float r = claw.rotation();
        // 2 degrees a frame; a step beyond the limit is cut back to it, and the swing turns there.
        if (std::abs(r - last) < 1e-3) {
            EXPECT_FLOAT_EQ(std::abs(r), Tibo::SWING_LIMIT) << i;
            ++turns;
        } else {
            EXPECT_NEAR(std::abs(r - last), 2, 1e-3) << i;
        }
        most = std::max(most, std::abs(r));
        last = r;
    }
    EXPECT_FLOAT_EQ(most, Tibo::SWING_LIMIT);
    EXPECT_GE(turns, 2);
}

TEST_F(Rules, PressesBeforeTheCountdownEndsAndWhileNotSwingingAreIgnored) {
    launch();
    frames(2);
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(10);
    press();
    frames(2);
    EXPECT_EQ(tibo()->status(), Tibo::STATUS_SWING);  // taps are closed during the countdown
    release();
    ASSERT_TRUE(framesUntil([] { return GameManager::I()->canClick; }, 24 * 6));
    tibo()->setHappy();
    press();
    frames(1);
    EXPECT_EQ(tibo()->status(), Tibo::STATUS_HAPPY);
    release();
}

TEST_F(Rules, ReleasingEarlyPullsTheClawBackEmpty) {
    startPlaying();
    inTheWay(true, 1)->dispose();  // an empty sea, the claw straight down
    press();
    frames(5);
    EXPECT_EQ(tibo()->status(), Tibo::STATUS_SHOOT);
    EXPECT_FLOAT_EQ(tibo()->claw()->length(), tibo()->minLen() + 50);
    release();
    EXPECT_EQ(tibo()->status(), Tibo::STATUS_BACK);
    frames(1);
    EXPECT_FLOAT_EQ(tibo()->claw()->length(), tibo()->minLen() + 40);  // 10 a frame with nothing held
    ASSERT_TRUE(framesUntil([&] { return tibo()->status() == Tibo::STATUS_SWING; }, 10));
    EXPECT_FLOAT_EQ(tibo()->claw()->length(), tibo()->minLen());
    EXPECT_FALSE(tibo()->fish());
    EXPECT_EQ(gs()->gameScore, 0);
}

TEST_F(Rules, HoldingPastFiveHundredFiftyPixelsPullsTheClawBackByItself) {
    startPlaying();
    inTheWay(true, 1)->dispose();
    press();
    float most = 0;
    ASSERT_TRUE(framesUntil([&] {
        most = std::max(most, tibo()->claw()->length());
        return tibo()->status() == Tibo::STATUS_BACK;
    }, 80));
    // The first length above the limit, 10 at a time from the rest length.
    float expect = tibo()->minLen();
    while (expect <= Tibo::MAX_LEN) expect += Tibo::SHOOT_STEP;
    EXPECT_FLOAT_EQ(most, expect);
    ASSERT_TRUE(framesUntil([&] { return tibo()->status() == Tibo::STATUS_SWING; }, 80));
    release();
}

struct HaulCase {
    bool fish;
    int id;
    int perFrame;
    friend void PrintTo(const HaulCase& c, std::ostream* os) {
        *os << (c.fish ? "fish " : "thing ") << c.id << ", " << c.perFrame << " a frame";
    }
};
class Haul : public cbtest::ClawbeeFixture, public ::testing::WithParamInterface<HaulCase> {};

TEST_P(Haul, TheArmComesBackAtTenLessTheCatchsWeight) {
    const auto c = GetParam();
    startPlaying();
    auto f = inTheWay(c.fish, c.id);
    catchIt(f);
    ASSERT_EQ(tibo()->fish(), f);
    EXPECT_EQ(f->rotation(), -tibo()->claw()->rotation());  // kept upright
    EXPECT_EQ(f->content()->parent(), tibo()->claw()->head().get());
    float before = tibo()->claw()->length();
    frames(1);
    EXPECT_FLOAT_EQ(before - tibo()->claw()->length(), static_cast<float>(c.perFrame));
    EXPECT_EQ(tibo()->speed(), c.perFrame);
}

INSTANTIATE_TEST_SUITE_P(ByWeight, Haul,
                         ::testing::Values(HaulCase{true, 1, 9}, HaulCase{true, 2, 8}, HaulCase{true, 3, 6},
                                           HaulCase{true, 4, 4}, HaulCase{false, 1, 3}, HaulCase{false, 3, 3}));

TEST_F(Rules, AFishHauledInScoresCheersAndRefillsItsRow) {
    startPlaying();
    ASSERT_TRUE(haul(true, 3));
    EXPECT_EQ(gs()->gameScore, 300);
    EXPECT_EQ(game()->scoreList(), (std::vector<int>{3}));
    EXPECT_EQ(tibo()->status(), Tibo::STATUS_HAPPY);
    EXPECT_EQ(tibo()->currentFrame(), 2);
    EXPECT_EQ(played(SceneGame::S_RIGHT), 1);
    EXPECT_EQ(played("sound_b_star"), 1);
    EXPECT_TRUE(find("EffectStar"));
    ASSERT_EQ(swimmers().size(), 1u);  // the emptied sea got one new swimmer, on row 0
    EXPECT_EQ(swimmers()[0]->posID, 0);
    EXPECT_TRUE(swimmers()[0]->isFish);  // no other fish swam
    runFor(1100);
    EXPECT_EQ(shown("score_mc"), "0300");
}

TEST_F(Rules, RubbishAtFiftyLeavesZeroAndFliesMinusAHundred) {
    startPlaying();
    gs()->gameScore = 50;
    ASSERT_TRUE(haul(false, 2));
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_TRUE(game()->scoreList().empty());
    EXPECT_EQ(tibo()->status(), Tibo::STATUS_SAD);
    EXPECT_EQ(played(SceneGame::S_WRONG), 1);
    auto fly = std::dynamic_pointer_cast<rt::Container>(find("FlyScore"));
    ASSERT_TRUE(fly);
    auto el = std::dynamic_pointer_cast<gamebase::FlyScore>(gamebase::UIGameBase::of(fly.get()));
    ASSERT_TRUE(el && el->face());
    EXPECT_EQ(el->face()->sign->currentFrame(), 2);  // minus
    EXPECT_EQ(el->face()->score->score(), 100);
    runFor(1100);
    EXPECT_EQ(shown("score_mc"), "0000");
}

// The targets are totals of the whole game; only a delivered fish checks them.
struct TargetCase {
    int step;      // the level played
    int before;    // the total before the catch
    bool fish;
    bool passes;
    friend void PrintTo(const TargetCase& c, std::ostream* os) {
        *os << "level " << c.step << ", " << c.before << " before, " << (c.fish ? "a fish" : "not a fish")
            << (c.passes ? ", passes" : ", does not pass");
    }
};
class Target : public cbtest::ClawbeeFixture, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Target, ALevelPassesWhenADeliveredFishBringsTheTotalToItsTarget) {
    const auto c = GetParam();
    startPlaying();
    // Earlier levels passed the way a player passes them.
    while (game()->step() < c.step) {
        gs()->gameScore = game()->targetScore() - 100;
        ASSERT_TRUE(haul(true, 1));
        ASSERT_TRUE(game()->passing());
        ASSERT_TRUE(framesUntil([&] { return !game()->passing(); }, 24 * 5));
    }
    runFor(1100);
    EXPECT_EQ(shown("level_mc"), std::to_string(c.step));
    EXPECT_EQ(shown("targetScore_mc"), std::to_string(gs()->levelList[static_cast<size_t>(c.step - 1)].targetScore));
    gs()->gameScore = c.before;
    ASSERT_TRUE(haul(c.fish, 1));
    EXPECT_EQ(game()->passing(), c.passes);
    EXPECT_EQ(GameManager::I()->canClick, !c.passes);
    if (!c.passes) return;
    EXPECT_FALSE(game()->timer()->useUpdate());  // the clock stopped
    ASSERT_TRUE(find("EffectPassLevel"));
    // The banner drops in, waits, rises: 3.5 s; then the next level starts at once.
    ASSERT_TRUE(framesUntil([&] { return !game()->passing(); }, 24 * 4));
    EXPECT_EQ(game()->step(), c.step + 1);
    EXPECT_TRUE(GameManager::I()->canClick);
    EXPECT_EQ(game()->timer()->curTime(), 60);
    EXPECT_EQ(swimmers().size(), 4u);
    EXPECT_EQ(played(SceneGame::S_PASS_LEVEL), c.step + 1);
    EXPECT_GE(gs()->gameScore, gs()->levelList[static_cast<size_t>(c.step - 1)].targetScore);  // not reset
}

INSTANTIATE_TEST_SUITE_P(Cumulative, Target,
                         ::testing::Values(TargetCase{1, 800, true, false}, TargetCase{1, 900, true, true},
                                           TargetCase{2, 2000, true, false}, TargetCase{2, 2100, true, true},
                                           TargetCase{2, 2400, false, false},  // 2300 after rubbish: no check
                                           TargetCase{4, 4800, true, true}));

TEST_F(Rules, PassingTheFifthLevelShowsTheEndSceneWithTheCatchList) {
    startPlaying();
    while (sceneName() == "SceneGame" && game()->step() <= 5) {
        gs()->gameScore = game()->targetScore() - 200;
        ASSERT_TRUE(haul(true, 2));
        ASSERT_TRUE(framesUntil([&] { return !game() || !game()->passing(); }, 24 * 5));
    }
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_TRUE(gs()->win);
    EXPECT_EQ(host->shareScores, (std::vector<int>{6400}));
    EXPECT_EQ(shown("n2"), "5");
    EXPECT_EQ(shown("m2"), "1000");
    EXPECT_EQ(shown("n1"), "0");
    EXPECT_EQ(shown("total"), "6400");
}

TEST_F(Rules, TheEndSceneCountsEachKindAndItsWorth) {
    launch();
    frames(2);
    gs()->gameScore = 1100;
    gamebase::GameController::I()->showScene<clawbee::SceneEnd>(clawbee::ScoreListVO{{}, {2, 4, 2, 1, 2, 9}}.wrap());
    frames(1);
    EXPECT_EQ(shown("total"), "1100");
    const std::vector<std::pair<std::string, std::string>> expect{
        {"1", "100"}, {"3", "600"}, {"0", "0"}, {"1", "400"}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(shown("n" + std::to_string(i)), expect[static_cast<size_t>(i - 1)].first) << i;
        EXPECT_EQ(shown("m" + std::to_string(i)), expect[static_cast<size_t>(i - 1)].second) << i;
    }
    ASSERT_TRUE(tapNamed("cover_btn"));
    EXPECT_EQ(sceneName(), "SceneCover");
    EXPECT_EQ(host->events.back(), contract::ZavGameEvent::HIDE_SHARE_BUTTON);
}

TEST_F(Rules, TheScoreAndTargetAlwaysShowAtLeastFourDigits) {
    startPlaying();
    EXPECT_EQ(shown("score_mc"), "0000");
    runFor(1100);
    EXPECT_EQ(shown("targetScore_mc"), "1000");
    const std::vector<std::pair<int, std::string>> table{{0, "0100"}, {900, "1000"}, {9900, "10000"}};
    for (auto& [before, text] : table) {
        gs()->gameScore = before;
        ASSERT_TRUE(haul(true, 1));
        runFor(1100);
        EXPECT_EQ(shown("score_mc"), text) << before;
        if (game()->passing()) {
            ASSERT_TRUE(framesUntil([&] { return !game()->passing(); }, 24 * 5));
        }
    }
}

TEST_F(Rules, ACatchHauledInAfterTimeOverChangesNothing) {
    startPlaying();
    // On row 1 the haul takes longer than the last second, and less than the 2 s before the lose scene.
    auto f = inTheWay(true, 4, 1);
    catchIt(f);
    game()->timer()->setCurTime(1);
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 30));
    EXPECT_FALSE(GameManager::I()->canClick);
    EXPECT_EQ(tibo()->fish(), f);  // still on its way up
    ASSERT_TRUE(framesUntil([&] { return tibo() && tibo()->status() != Tibo::STATUS_BACK; }, 40));
    ASSERT_EQ(sceneName(), "SceneGame");
    EXPECT_EQ(gs()->gameScore, 0);
    EXPECT_TRUE(game()->scoreList().empty());
    EXPECT_EQ(played(SceneGame::S_RIGHT), 0);
    EXPECT_TRUE(swimmers().empty() || swimmers().size() <= 1);  // no refill once over
    runFor(2100);
    EXPECT_EQ(sceneName(), "SceneLose");
}

// When taps close under a shooting claw (the clock ran out), the release is ignored: the claw goes
// on to the limit and comes back by itself.
TEST_F(Rules, AClawStillShootingWhenTapsCloseGoesToTheLimitAndComesBack) {
    startPlaying();
    inTheWay(true, 1)->dispose();
    // Right after a tick of the clock, its last second takes exactly 24 frames.
    double t = game()->timer()->curTime();
    ASSERT_TRUE(framesUntil([&] { return game()->timer()->curTime() != t; }, 30));
    game()->timer()->setCurTime(1);
    press();
    ASSERT_TRUE(framesUntil([&] { return !GameManager::I()->canClick; }, 30));
    ASSERT_EQ(tibo()->status(), Tibo::STATUS_SHOOT);
    release();
    EXPECT_EQ(tibo()->status(), Tibo::STATUS_SHOOT);
    float most = 0;
    ASSERT_TRUE(framesUntil([&] {
        most = std::max(most, tibo()->claw()->length());
        return tibo()->status() == Tibo::STATUS_BACK;
    }, 40));
    EXPECT_GT(most, Tibo::MAX_LEN);
    EXPECT_LE(most, Tibo::MAX_LEN + Tibo::SHOOT_STEP);
    frames(5);
    EXPECT_LT(tibo()->claw()->length(), most);  // on its way back, until the lose scene takes over
}

TEST_F(Rules, PauseStopsTheClockTheSwimmersAndTheClawAndResumeGoesOn) {
    startPlaying();
    frames(30);
    ASSERT_TRUE(tapNamed("back_btn"));
    frames(1);
    ASSERT_TRUE(find("yes_btn"));
    EXPECT_TRUE(gs()->pause);
    double clock = game()->timer()->curTime();
    std::vector<float> xs;
    for (auto& f : swimmers()) xs.push_back(f->x());
    float angle = tibo()->claw()->rotation();
    auto anim = swimmers()[0]->clipChild("st_mc");
    ASSERT_TRUE(anim);
    int animFrame = anim->currentFrame();
    frames(24 * 3);
    EXPECT_EQ(game()->timer()->curTime(), clock);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(swimmers()[i]->x(), xs[i]);
    EXPECT_EQ(tibo()->claw()->rotation(), angle);
    EXPECT_EQ(anim->currentFrame(), animFrame);
    ASSERT_TRUE(tapNamed("no_btn"));
    frames(30);
    EXPECT_FALSE(gs()->pause);
    EXPECT_NE(tibo()->claw()->rotation(), angle);
    EXPECT_NE(swimmers()[0]->x(), xs[0]);
    frames(24);
    EXPECT_LT(game()->timer()->curTime(), clock);
}

// The claw's catch is in the water's list and in the claw: leaving returns it to its pool once.
// Here the clock runs out while a heavy fish is hauled up from the deepest row, and the lose scene
// takes over before it arrives.
TEST_F(Rules, LeavingWithASwimmerInTheClawReturnsEverySwimmerToItsPoolOnce) {
    startPlaying();
    frames(5);
    auto f = inTheWay(true, 4, 3);
    catchIt(f);
    ASSERT_EQ(tibo()->fish(), f);
    game()->timer()->setCurTime(1);
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 30));
    auto key = [](const Fish& s) { return gamebase::GameObjectPoor2::keyOf(s.isFish ? "clawbee::Fish" : "clawbee::Rubbish", s.id); };
    // The water and the pools as they are in the last frame of the game scene.
    std::vector<std::shared_ptr<Fish>> in;
    std::map<std::string, size_t> before;
    while (sceneName() == "SceneGame") {
        ASSERT_EQ(tibo()->fish(), f);  // still hauling
        in = swimmers();
        before.clear();
        for (auto& s : in) before[key(*s)] = gamebase::GameObjectPoor2::size(key(*s));
        frames(1);
    }
    ASSERT_EQ(sceneName(), "SceneLose");
    EXPECT_TRUE(swimmers().empty());
    std::map<std::string, size_t> added;
    for (auto& s : in) ++added[key(*s)];
    ASSERT_GE(added["clawbee::Fish%4"], 1u);
    for (auto& [k, n] : added) EXPECT_EQ(gamebase::GameObjectPoor2::size(k), before[k] + n) << k;
    // Taken out again, the pool gives each swimmer once.
    std::set<Fish*> seen;
    const size_t pooled = gamebase::GameObjectPoor2::size("clawbee::Fish%4");
    for (size_t i = 0; i < pooled; ++i) {
        auto t = gamebase::GameObjectPoor2::takeObject<Fish>(4);
        EXPECT_TRUE(seen.insert(t.get()).second);
    }
    EXPECT_TRUE(seen.count(f.get()));
    EXPECT_FALSE(f->content()->parent());
}

// A mascot whose art lacks the mood animation still swings again.
TEST_F(Rules, AMoodWithoutItsAnimationEndsAtOnce) {
    startPlaying();
    auto bare = gamebase::construct<Tibo>(std::make_shared<rt::Clip>());
    bare->setSad();
    frames(2);
    EXPECT_EQ(bare->status(), Tibo::STATUS_SWING);
    bare->destory();
}

}  // namespace
