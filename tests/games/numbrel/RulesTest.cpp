// The rules at their edges, played through the stage: slots and evictions, combining, undo and
// restart with their cost, the displayed forms of values, the shared clock and its end.
#include <algorithm>
#include <functional>

#include "Bot.h"
#include "NumbrelFixture.h"
#include "games/numbrel/parts/Bottle.h"
#include "games/numbrel/parts/Pot.h"
#include "gamebase/display/effect/FlyScore.h"
#include "runtime/Clip.h"

using numbrel::Bottle;
using numbrel::Fraction;
using numbrel::Pot;
using numbrel::SceneGame;

namespace {

// Fixture for the rule tests. The helpers read the table twice over: table() takes ids, values and
// places from the scene's own list, while shown() reads the digit glyphs a player sees. A test can
// therefore check the state and its display separately.
class Rules : public nbtest::NumbrelFixture {
protected:
    // Equality is exact in id, value and place, and vectors compare in order, so two equal tables
    // also hold their bottles in the same table order.
    struct Seen {
        int id;
        std::string value;
        rt::Point at;
        bool operator==(const Seen& o) const { return id == o.id && value == o.value && at.x == o.at.x && at.y == o.at.y; }
    };
    std::vector<Seen> table() {
        std::vector<Seen> out;
        for (auto& b : game()->bottleList()) out.push_back({b->id, b->count().toString(), b->position()});
        return out;
    }
    // Two bottles whose quotient is not whole (there is always such a pair in a deal).
    std::pair<size_t, size_t> fractionPair() {
        // Order matters: of 2 and 4, 4 / 2 is whole and passed over, while 2 / 4 is taken. The
        // quotient is dereferenced unchecked, so no bottle on the table may be zero.
        auto& l = game()->bottleList();
        for (size_t a = 0; a < l.size(); ++a)
            for (size_t b = 0; b < l.size(); ++b)
                if (a != b && !l[a]->count().dividedBy(l[b]->count())->isWhole()) return {a, b};
        // ADD_FAILURE marks the test failed but does not stop it, so valid indices are still
        // returned for the caller to go on with.
        ADD_FAILURE() << "no pair with a fraction";
        return {0, 1};
    }
    std::string shown(const Bottle& b) {
        auto& skin = *b.content();
        auto frac = skin.getChildByName("fraction_mc");
        // The visible fraction clip decides which digits count. -999 stands for digits that could
        // not be read, so a missing display gives a failed comparison instead of an empty optional
        // being read.
        if (frac && frac->visible) {
            auto n = nbtest::Bot::number(std::dynamic_pointer_cast<rt::Container>(frac)->getChildByName("score1"));
            auto d = nbtest::Bot::number(std::dynamic_pointer_cast<rt::Container>(frac)->getChildByName("score2"));
            return std::to_string(n.value_or(-999)) + " over " + std::to_string(d.value_or(-999));
        }
        return std::to_string(nbtest::Bot::number(skin.getChildByName("score_mc")).value_or(-999));
    }
    void tapButton(const char* name) {
        // A fatal assertion in a helper leaves only the helper; the calling test runs on to its
        // own checks.
        ASSERT_TRUE(tapNamed(name));
        frames(1);
    }
};

TEST_F(Rules, UndoOrRestartRightAfterADealDoesNothingAndCostsNothing) {
    launch();
    startPlaying();
    auto before = table();
    // A score above zero is needed here: penalties stop at zero, so a wrongly charged 50 would not
    // show on an empty score.
    gs()->gameScore = 120;
    for (const char* button : {"prev_btn", "reset_btn"}) {
        tapButton(button);
        EXPECT_EQ(table(), before) << button;
        // The deal itself is the first saved step, so a list of one means there is nothing to go
        // back to.
        EXPECT_EQ(game()->stepVOList().size(), 1u) << button;
        EXPECT_EQ(gs()->gameScore, 120) << button;
        EXPECT_EQ(played("numbrel.s_click"), 0) << button;
    }
}

TEST_F(Rules, RestartBringsBackTheDealAndAnUndoRightAfterDoesNothing) {
    launch();
    startPlaying();
    auto deal = table();
    combineInto(0, 1, Pot::ID_ADD);
    ASSERT_EQ(game()->bottleList().size(), 3u);
    // Indices count in the table as it now stands. The made bottle went to the end, so 0 and 1 are
    // the two bottles of the deal not yet used.
    combineInto(0, 1, Pot::ID_MUL);
    ASSERT_EQ(game()->bottleList().size(), 2u);
    EXPECT_EQ(game()->stepVOList().size(), 3u);
    // Set by hand so that the expected 150 is exactly one penalty of 50, whatever the play before
    // it earned.
    gs()->gameScore = 200;
    tapButton("reset_btn");
    EXPECT_EQ(table(), deal);
    EXPECT_EQ(game()->stepVOList().size(), 1u);
    EXPECT_EQ(gs()->gameScore, 150);
    for (auto& b : game()->bottleList()) EXPECT_EQ(b->initPoint->x, b->x());
    tapButton("prev_btn");
    EXPECT_EQ(table(), deal);
    EXPECT_EQ(gs()->gameScore, 150);
    // Still one click sound, from the restart: the refused undo is silent as well as free.
    EXPECT_EQ(played("numbrel.s_click"), 1);
}

TEST_F(Rules, UndoAfterTwoCombinationsBringsBackTheTableAfterTheFirstFractionsIncluded) {
    launch();
    startPlaying();
    auto [a, b] = fractionPair();
    combineInto(a, b, Pot::ID_DIV);
    auto afterFirst = table();
    auto made = game()->bottleList().back();
    ASSERT_FALSE(made->count().isWhole());
    EXPECT_TRUE(made->fractionShown());
    EXPECT_EQ(made->id, 5);
    // Adds the two untouched bottles and leaves the fraction lying, so the undo has to restore a
    // table with a fraction already on it.
    combineInto(0, 1, Pot::ID_ADD);
    ASSERT_EQ(game()->bottleList().size(), 2u);
    tapButton("prev_btn");
    EXPECT_EQ(table(), afterFirst);
    // Taken from the table again, since the bottle standing there after the undo is the one whose
    // display must be right.
    auto back = game()->bottleList().back();
    EXPECT_TRUE(back->fractionShown());
    EXPECT_EQ(shown(*back), std::to_string(back->count().num()) + " over " + std::to_string(back->count().den()));
    // The made bottle's home is the first operand's home.
    EXPECT_EQ(back->initPoint->x, afterFirst.back().at.x);
}

TEST_F(Rules, TheNewBottlesHomeIsSetAndSavedWhenItIsMadeAndTapsWaitForItToLand) {
    launch();
    startPlaying();
    auto first = game()->bottleList().at(0), second = game()->bottleList().at(1);
    const rt::Point home = *first->initPoint;
    dragFromTo(globalOf(*first->content()), slotOf(Pot::ID_ADD, 1));
    dragFromTo(globalOf(*second->content()), slotOf(Pot::ID_ADD, 2));
    EXPECT_FALSE(canClick());
    runFor(520);  // the combination made, the bottle still resting in the pot
    auto made = game()->bottleList().back();
    ASSERT_EQ(made->id, 5);
    ASSERT_TRUE(made->initPoint);
    EXPECT_EQ(made->initPoint->x, home.x);
    EXPECT_EQ(made->initPoint->y, home.y);
    ASSERT_EQ(game()->stepVOList().size(), 2u);
    // The saved place is the home, although the bottle still rests in the pot at this moment. A
    // snapshot of its current place would bring it back inside the pot on a later undo.
    EXPECT_EQ(game()->stepVOList().back().back().bottlePosition.x, home.x);
    EXPECT_EQ(game()->stepVOList().back().back().bottlePosition.y, home.y);
    EXPECT_FALSE(canClick());
    // Undo and a drag during the wait and the flight are refused.
    tapButton("prev_btn");
    // Three bottles remain; an undo that got through would have brought back the four of the deal.
    EXPECT_EQ(game()->bottleList().size(), 3u);
    const rt::Point inPot = made->position();
    // The first change of place marks the end of the rest in the pot and the start of the flight.
    ASSERT_TRUE(framesUntil([&] { return made->x() != inPot.x || made->y() != inPot.y; }, 24));
    EXPECT_FALSE(canClick());  // flying home
    dragFromTo(globalOf(*made->content()), slotOf(Pot::ID_MUL, 1));
    // potList counts from 0 while pot ids and slots count from 1, so [2] is the multiplying pot.
    EXPECT_FALSE(game()->potList()[2]->bottleAt(1));
    ASSERT_TRUE(framesUntil([&] { return canClick(); }, 12));
    EXPECT_EQ(made->x(), home.x);
    EXPECT_EQ(made->y(), home.y);
    EXPECT_EQ(played("numbrel.s_combine"), 1);
    EXPECT_TRUE(find("FlyScore") == nullptr);
}

TEST_F(Rules, ABottleTappedInItsSlotStaysThere) {
    launch();
    startPlaying();
    auto b = game()->bottleList().at(2);
    dropInto(2, Pot::ID_SUB, 1);
    auto pot = game()->potList()[1];
    ASSERT_EQ(pot->bottleAt(1), b);
    tapOn(*b->content(), globalOf(*b->content()));
    // Half a second, enough for a mistaken flight home to move the bottle off its slot.
    frames(12);
    EXPECT_EQ(pot->bottleAt(1), b);
    EXPECT_EQ(b->x(), pot->pointList[0].x);
    EXPECT_EQ(b->y(), pot->pointList[0].y);
}

TEST_F(Rules, DraggedOutOfASlotABottleFliesHomeAndFreesItAndTheOtherSlotAloneDoesNotCombine) {
    launch();
    startPlaying();
    auto b = game()->bottleList().at(0);
    auto pot = game()->potList()[2];
    dropInto(0, Pot::ID_MUL, 1);
    ASSERT_EQ(pot->bottleAt(1), b);
    dragFromTo(globalOf(*b->content()), {512, 400});  // open table, no slot
    // The link has two ends, the pot's slot and the bottle's pot; both must be cleared on release,
    // before the flight home is over.
    EXPECT_FALSE(pot->bottleAt(1));
    EXPECT_TRUE(b->pot.expired());
    runFor(400);
    EXPECT_EQ(b->position().x, b->initPoint->x);
    EXPECT_EQ(b->position().y, b->initPoint->y);
    dropInto(1, Pot::ID_MUL, 2);
    // Twice the 500 ms wait before a combination, so one started by a single filled slot would
    // have happened by now.
    runFor(1000);
    EXPECT_TRUE(canClick());
    EXPECT_EQ(game()->bottleList().size(), 4u);
    EXPECT_EQ(played("numbrel.s_combine"), 0);
}

TEST_F(Rules, ADropOnAnOccupiedSlotSendsTheOccupantHomeAndOnlyTwoFilledSlotsCombine) {
    launch();
    startPlaying();
    auto pot = game()->potList()[0];
    auto first = game()->bottleList().at(0), second = game()->bottleList().at(1);
    dropInto(0, Pot::ID_ADD, 1);
    dropInto(1, Pot::ID_ADD, 1);
    EXPECT_EQ(pot->bottleAt(1), second);
    EXPECT_FALSE(pot->bottleAt(2));
    EXPECT_TRUE(first->pot.expired());
    // Two drops were made but only one slot is filled, so no wait has begun and taps stay open.
    EXPECT_TRUE(canClick());
    runFor(400);
    EXPECT_EQ(first->x(), first->initPoint->x);
    // Moving a slot's bottle to the same pot's other slot is still one bottle.
    dropInto(1, Pot::ID_ADD, 2);
    EXPECT_EQ(pot->bottleAt(2), second);
    EXPECT_FALSE(pot->bottleAt(1));
    runFor(1000);
    EXPECT_EQ(played("numbrel.s_combine"), 0);
    // From one pot into another: the first slot is freed.
    dropInto(1, Pot::ID_SUB, 1);
    EXPECT_FALSE(pot->bottleAt(2));
    EXPECT_EQ(game()->potList()[1]->bottleAt(1), second);
    dropInto(2, Pot::ID_SUB, 2);
    EXPECT_FALSE(canClick());
    runFor(1400);
    // One combination in the whole test: none of the earlier moves between slots and pots set one
    // off.
    EXPECT_EQ(played("numbrel.s_combine"), 1);
    EXPECT_EQ(game()->bottleList().size(), 3u);
    EXPECT_TRUE(canClick());
}

TEST_F(Rules, ValuesShowAsWholeNumbersOrFractionsInLowestTerms) {
    launch();
    startPlaying();
    // Each row is one calculation and its display: 8/3 times 9 is 72/3, which must show as a plain
    // 24, and -3/6 must be reduced to -1 over 2.
    struct Case {
        int pot;
        Fraction a, b;
        const char* shown;
        bool fraction;
    } cases[] = {
        {Pot::ID_DIV, 8, 3, "8 over 3", true},
        {Pot::ID_SUB, 3, 8, "-5", false},
        {Pot::ID_DIV, -3, 6, "-1 over 2", true},
        {Pot::ID_DIV, 6, 3, "2", false},
        {Pot::ID_MUL, *Fraction::of(8, 3), 9, "24", false},
    };
    for (auto& c : cases) {
        auto v = game()->potList().at(static_cast<size_t>(c.pot - 1))->calculate(c.a, c.b);
        ASSERT_TRUE(v) << c.shown;
        // This bottle is never put on the table, so the test disposes of it itself at the end of
        // each case.
        auto b = numbrel::GameSingleton::getBottle(5);
        b->init(*v);
        EXPECT_EQ(shown(*b), c.shown);
        EXPECT_EQ(b->fractionShown(), c.fraction) << c.shown;
        // Exactly one of the two displays may be visible, or the digits would overlap or be
        // missing.
        EXPECT_EQ(b->uiScore()->visible(), !c.fraction) << c.shown;
        b->dispose();
    }
    // (1 - 4) / 6 made through the pots, as a player makes it.
    auto sub = game()->potList()[1]->calculate(1, 4);
    EXPECT_EQ(game()->potList()[3]->calculate(*sub, 6), Fraction::of(-1, 2));
    EXPECT_EQ(game()->potList()[3]->calculate(6, 0), std::nullopt);
}

TEST_F(Rules, APenaltyBelowFiftyLeavesZeroWhileTheFlyShowsMinusFifty) {
    launch();
    startPlaying();
    // Gives the undo a step to take back; right after a deal it would be refused and cost nothing.
    combineInto(0, 1, Pot::ID_ADD);
    gs()->gameScore = 30;
    tapButton("prev_btn");
    // 30 - 50 would be -20 and is held at 0, while the fly below still shows the full 50.
    EXPECT_EQ(gs()->gameScore, 0);
    auto fly = std::dynamic_pointer_cast<rt::Container>(find("FlyScore"));
    ASSERT_TRUE(fly);
    auto sign = std::dynamic_pointer_cast<rt::Clip>(fly->findByName("sign"));
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->currentFrame(), 2);  // minus
    EXPECT_EQ(nbtest::Bot::number(fly->findByName("containerScore")), 50);
    runFor(1200);
    EXPECT_EQ(game()->score()->score(), 0);
}

// A way to a table holding a zero and something to divide by it, found from the numbers shown.
bool zeroTable(std::vector<Fraction> v, std::vector<nbtest::Bot::Move>& moves, int depth) {
    // The zero needs a neighbour to be the dividend, so a zero alone on the table is no success.
    bool zero = std::count(v.begin(), v.end(), Fraction(0)) > 0;
    if (zero && v.size() >= 2) return true;
    if (depth == 0 || v.size() < 2) return false;
    for (size_t a = 0; a < v.size(); ++a)
        for (size_t b = 0; b < v.size(); ++b) {
            if (a == b) continue;
            for (int pot = 1; pot <= 4; ++pot) {
                auto r = nbtest::Bot::apply(pot, v[a], v[b]);
                if (!r) continue;
                // The table after a combination: the others in order, the new bottle last.
                std::vector<Fraction> next;
                for (size_t k = 0; k < v.size(); ++k)
                    if (k != a && k != b) next.push_back(v[k]);
                next.push_back(*r);
                // Depth-first search with the path kept in moves: a success leaves the whole path
                // there, a dead end takes its move off again. For 1 2 3 8 it finds 1 + 2, giving 3
                // 8 3, then first minus last, giving 8 0: moves {0,1,1} and {0,2,2}.
                moves.push_back({a, b, pot});
                if (zeroTable(next, moves, depth - 1)) return true;
                moves.pop_back();
            }
        }
    return false;
}

TEST_F(Rules, DividingByZeroMakesNothingAndSendsTheDivisorHome) {
    launch();
    startPlaying();
    nbtest::Bot bot;
    std::vector<nbtest::Bot::Move> moves;
    for (int deal = 0; deal < 10; ++deal) {
        std::vector<Fraction> v;
        for (auto& b : game()->bottleList()) v.push_back(b->count());
        // Two moves are the most that help: they leave two of the four bottles, and a third would
        // leave one.
        if (zeroTable(v, moves, 2)) break;
        // This deal cannot make a zero beside another bottle: solve it and take the next.
        while (game()->step() == deal + 1) {
            ASSERT_TRUE(bot.act(*gameRoot(), stage()));
            runFor(1400);
        }
        ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 4));
    }
    ASSERT_FALSE(moves.empty());
    // Each combineInto runs until the new bottle is home, so the next move's indices meet the
    // table order the search assumed.
    for (auto& m : moves) combineInto(m.a, m.b, m.pot);
    auto& l = game()->bottleList();
    size_t zero = indexOf(0), other = zero == 0 ? 1 : 0;
    auto divisor = l[zero], dividend = l[other];
    // Counted only now, because the combinations that made the zero have already changed all three
    // numbers.
    const size_t count = l.size(), steps = game()->stepVOList().size();
    const int combines = played("numbrel.s_combine");
    dropInto(other, Pot::ID_DIV, 1);
    dropInto(zero, Pot::ID_DIV, 2);
    EXPECT_FALSE(canClick());
    runFor(520);
    // Taps open again as soon as the wait ends, since no new bottle has to rest and fly home.
    EXPECT_TRUE(canClick());
    EXPECT_EQ(game()->bottleList().size(), count);
    EXPECT_EQ(game()->stepVOList().size(), steps);
    EXPECT_EQ(played("numbrel.s_combine"), combines);
    auto pot = game()->potList()[3];
    // Only the divisor is sent away; the dividend keeps its slot and can be given another partner.
    EXPECT_EQ(pot->bottleAt(1), dividend);
    EXPECT_FALSE(pot->bottleAt(2));
    runFor(300);
    EXPECT_EQ(divisor->x(), divisor->initPoint->x);
    EXPECT_EQ(divisor->y(), divisor->initPoint->y);
}

TEST_F(Rules, TimeOverDuringTheWaitBeforeACombinationLeavesBothBottlesInThePot) {
    launch();
    startPlaying();
    game()->clock()->setCurTime(298);
    // Waiting for the tick to 299 gives a known point within the second, from which the frames to
    // the end can be counted.
    ASSERT_TRUE(framesUntil([&] { return game()->clock()->curTime() == 299; }, 30));
    frames(16);  // 8 frames before the last second ends; the combination would come 12 frames later
    auto a = game()->bottleList().at(0), b = game()->bottleList().at(1);
    dropInto(0, Pot::ID_ADD, 1);
    dropInto(1, Pot::ID_ADD, 2);
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 12));
    // Well past the moment the combination was due, so one that was merely late would be seen.
    frames(24);
    auto pot = game()->potList()[0];
    EXPECT_EQ(pot->bottleAt(1), a);
    EXPECT_EQ(pot->bottleAt(2), b);
    EXPECT_EQ(game()->bottleList().size(), 4u);
    EXPECT_EQ(played("numbrel.s_combine"), 0);
    EXPECT_FALSE(gs()->win);
    ASSERT_TRUE(framesUntil([&] { return sceneName() == "SceneEnd"; }, 60));
    EXPECT_EQ(played("sound_b_lose"), 1);
    EXPECT_EQ(host->shareScores, std::vector<int>{0});
}

TEST_F(Rules, TheClockIsSharedSoAFirstPuzzleOf290SecondsLeavesTenForTheRest) {
    launch();
    startPlaying();
    runFor(290000);
    ASSERT_EQ(game()->clock()->curTime(), 290);
    nbtest::Bot bot;
    while (game()->step() == 1) {
        ASSERT_TRUE(bot.act(*gameRoot(), stage()));
        runFor(1400);
    }
    // Must be read before the next wait, because the clock runs again once the second puzzle is
    // open.
    EXPECT_FALSE(game()->clock()->useUpdate());  // stopped between puzzles
    ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 3));
    const double left = 300 - game()->clock()->curTime();
    EXPECT_GT(left, 0);
    // A clock started afresh for each puzzle would leave close to 300 here.
    EXPECT_LE(left, 10);
    int ticks = 0;
    while (!game()->isOver() && ticks < 24 * 12) {
        frames(1);
        ++ticks;
    }
    EXPECT_TRUE(game()->isOver());
    EXPECT_EQ(game()->step(), 2);
    // With 6 seconds left, for example, about 144 frames must pass before the game is over.
    EXPECT_NEAR(ticks / 24.0, left, 1.0);
}

}  // namespace
