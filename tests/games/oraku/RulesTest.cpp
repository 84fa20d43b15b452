// The rules of the card table at their edges, driven through the stage.
#include <map>

#include "OrakuFixture.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/utils/GameObjectPoor2.h"

using gamebase::GameEvent;
using gamebase::GameEventDispatcher;
using oraku::GameSingleton;
using oraku::Poker;
using oraku::SceneGame;

namespace {

// Launches the card game without a window, brings it to level 1, then taps cards and buttons and
// steps single frames, reading the outcome from the scene, the score, the host and the sound
// counts. The frame numbers rest on two rates: 24 frames make one second of the clock, and a card
// takes five frames for half a turn, so a tapped card is up, and its pair judged, after ten. Tests
// that repeat a case in a loop relaunch through fresh() and count sounds with since(), because
// played() keeps adding up over the whole runtime. syncClock() has to come before checks that
// depend on where a second begins.
class OrakuRules : public oktest::OrakuFixture {
protected:
    // Frames until the clock's second turns over, so that the next second is a whole 24 frames away.
    void syncClock() {
        auto c = game()->clock();
        const double t = c->curTime();
        // The limit of 30 leaves a little room over the 24 frames a second can take, so a stopped
        // clock fails here instead of hanging the test.
        ASSERT_TRUE(framesUntil([&] { return c->curTime() != t; }, 30));
    }
    // Clears the level in play and waits for the next one to be dealt and started.
    void nextLevel() {
        const int l = game()->level();
        clearLevel();
        // The level number goes up as soon as the last pair is judged, while the new cards are
        // still to come. That is why playing() is awaited separately below.
        ASSERT_EQ(game()->level(), l + 1);
        ASSERT_TRUE(framesUntil([&] { return game()->playing(); }, 24 * 3));
    }
    // A new launch in the same runtime; sound counts start again from here.
    void fresh() {
        // On the first call there may be no game yet, so the teardown is conditional. The game is
        // moved out of the host first and kept alive by g until it is destroyed and its display
        // object removed.
        if (host && host->game) {
            auto g = std::move(host->game);
            g->destroy();
            host->removeChild(g->displayObject().get());
        }
        oraku::GameSingleton::destory();
        gamebase::GameManager::I()->destoryGame();
        launch();
        // The host's score list is emptied so that an earlier round's share is not counted in this
        // one.
        if (host) host->shareScores.clear();
        base_.clear();
        // The baseline is read after launch(), so sounds of the launch itself are not counted by
        // since().
        for (auto& n : oktest::gameSounds()) base_[n] = played(n);
    }
    // Without a fresh() before it, base_ is empty and the lookup yields 0, so the result is then
    // simply the total played so far.
    int since(const std::string& name) { return played(name) - base_[name]; }
    std::map<std::string, int> base_;

    // Relies on a level dealing each kind on exactly two cards, so the first other card with the
    // same id is the only twin. Gives null when there is none.
    std::shared_ptr<Poker> twinOf(const std::shared_ptr<Poker>& a) {
        for (auto& p : game()->pokers())
            if (p != a && p->id == a->id) return p;
        return nullptr;
    }
};

// --- the card ------------------------------------------------------------------------------------

struct StateCase {
    int state, frame;
    float scaleX;
    bool ticks;
};

// One card goes through all the states with no frame in between, so nothing but the write itself
// can change it. Scale and tick carry over from the case before: state 4 leaves the scale at 0, so
// the 1 expected for state 5 has to be written by setStatus.
TEST_F(OrakuRules, WritingAStateSetsFrameScaleAndTick) {
    launch();
    startPlaying();
    auto p = game()->pokers()[0];
    const StateCase cases[] = {{1, 1, 1, false}, {2, 2, 1, false}, {3, 1, 1, true}, {4, 2, 0, true},
                               {5, 2, 1, true},  {6, 1, 0, true},  {7, 1, 1, true}};
    for (auto& c : cases) {
        // Every case starts on frame 1, so an expected 2 can only come from the state just
        // written.
        p->gotoAndStop(1);
        p->setStatus(c.state);
        EXPECT_EQ(p->status(), c.state);
        EXPECT_EQ(p->currentFrame(), c.frame) << "state " << c.state;
        EXPECT_FLOAT_EQ(p->scaleX(), c.scaleX) << "state " << c.state;
        EXPECT_EQ(p->useUpdate(), c.ticks) << "state " << c.state;
    }
    // Vanishing keeps the frame it had.
    p->setStatus(Poker::FACE_DOWN);
    // The face-down write has just put the card on frame 2. From frame 1, where the last case left
    // it, keeping the frame could not be told from a reset to 1.
    p->setStatus(Poker::VANISH);
    EXPECT_EQ(p->currentFrame(), 2);
}

struct TurnCase {
    int from, halfway, to, ticks;
};

// Each edge is checked one frame before and right on it: still in the first half after 4, in the
// second after 5, still there after 9, and at rest after 10. A turn one frame too short or too
// long fails.
TEST_F(OrakuRules, ATurnTakesFiveTicksEachHalfAndAVanishFive) {
    launch();
    startPlaying();
    auto p = game()->pokers()[0];
    for (auto c : {TurnCase{Poker::TURN_UP_1, Poker::TURN_UP_2, Poker::FACE_UP, 10},
                   TurnCase{Poker::TURN_DOWN_1, Poker::TURN_DOWN_2, Poker::FACE_DOWN, 10}}) {
        p->setStatus(c.from);
        frames(4);
        EXPECT_EQ(p->status(), c.from);
        frames(1);
        EXPECT_EQ(p->status(), c.halfway);
        frames(4);
        EXPECT_EQ(p->status(), c.halfway);
        frames(1);
        EXPECT_EQ(p->status(), c.to);
        EXPECT_FLOAT_EQ(p->scaleX(), 1);
        EXPECT_FALSE(p->useUpdate());
    }
    p->setStatus(Poker::VANISH);
    frames(4);
    // The card is still faintly visible on the fourth frame and fully transparent on the fifth,
    // when its ticking also stops.
    EXPECT_GT(p->alpha(), 0);
    frames(1);
    EXPECT_EQ(p->alpha(), 0);
    EXPECT_FALSE(p->useUpdate());
    EXPECT_EQ(p->status(), Poker::VANISH);
    EXPECT_TRUE(p->content()->parent());  // it stays where it lay, unseen
}

TEST_F(OrakuRules, CardsComeFromAPoolKeyedByKind) {
    launch();
    frames(2);
    auto a = GameSingleton::getPoker(3);
    EXPECT_EQ(a->id, 3);
    EXPECT_EQ(a->content()->symbolName(), "oraku.poker3");
    a->dispose();
    EXPECT_EQ(gamebase::GameObjectPoor2::size("oraku::Poker%3"), 1u);
    // Kind 4 is asked for while the disposed card still lies in the pool, which shows that the key
    // keeps kinds apart. The request for kind 3 after it then gets that very object back.
    EXPECT_NE(GameSingleton::getPoker(4), a);
    EXPECT_EQ(GameSingleton::getPoker(3), a);
    // A kind outside 1..10 still gets a face.
    EXPECT_EQ(GameSingleton::getPoker(0)->id, 1);
    EXPECT_EQ(GameSingleton::getPoker(11)->id, 10);
}

// --- selecting and checking ----------------------------------------------------------------------

TEST_F(OrakuRules, TheOpenCardTappedAgainDoesNothing) {
    // Every look of the turn but the one edge-on (5 frames in), where there is nothing to tap.
    for (int wait : {0, 2, 4, 6, 8, 24}) {
        SCOPED_TRACE(wait);
        fresh();
        startPlaying();
        auto [a, b] = pairOf(true);
        ASSERT_TRUE(a);
        tapPoker(*a);
        frames(wait);
        // Counted after the first tap has made its sound, so only a second turn could raise it.
        const int fans = played("oraku.s_fan");
        tapPoker(*a);
        EXPECT_EQ(played("oraku.s_fan"), fans);
        EXPECT_EQ(game()->firstPoker(), a);
        EXPECT_FALSE(a->partner());
        // A turn takes 10 frames, so 12 bring the card face up even when the second tap came with
        // no wait at all.
        frames(12);
        EXPECT_EQ(a->status(), Poker::FACE_UP);
        // Its twin still closes the pair.
        tapPoker(*b);
        frames(12);
        EXPECT_EQ(a->status(), Poker::VANISH);
        EXPECT_EQ(gs()->gameScore, 20);
    }
}

TEST_F(OrakuRules, AMatchVanishesBothWithStarsAndScores) {
    launch();
    startPlaying();
    auto [a, b] = pairOf(true);
    tapPoker(*a);
    tapPoker(*b);
    // The second card holds the first as its partner, and the scene's open card is cleared at the
    // tap itself, not when the turn ends. The next tap can therefore open a new pair at once.
    EXPECT_EQ(b->partner(), a);
    EXPECT_FALSE(game()->firstPoker());
    EXPECT_EQ(played("oraku.s_fan"), 2);
    // The second card comes face up on the tenth frame, and the pair is judged, scored and set
    // vanishing in that same frame.
    frames(10);
    EXPECT_EQ(played("oraku.s_match"), 1);
    EXPECT_EQ(a->status(), Poker::VANISH);
    EXPECT_EQ(b->status(), Poker::VANISH);
    EXPECT_EQ(gs()->gameScore, 20);
    int stars = 0;
    auto scene = gameRoot();
    // A std::function, because the lambda calls itself to walk down the whole display tree.
    std::function<void(const rt::Container&)> count = [&](const rt::Container& c) {
        for (int i = 0; i < c.numChildren(); ++i) {
            auto ch = c.getChildAt(i);
            // A clip is a container too, so it is tested first. With the order turned round the
            // skin would never be looked at, and without the else its children would be counted
            // twice.
            if (auto clip = std::dynamic_pointer_cast<rt::Clip>(ch)) {
                stars += clip->symbolName() == oraku::EffectStar::SKIN;
                count(*clip);
            } else if (auto cc = std::dynamic_pointer_cast<rt::Container>(ch)) {
                count(*cc);
            }
        }
    };
    count(*scene);
    EXPECT_EQ(stars, 2);
    frames(24);
    stars = 0;
    count(*scene);
    EXPECT_EQ(stars, 0);  // played once and gone
    EXPECT_EQ(game()->score()->score(), 20);  // the count reached it
}

TEST_F(OrakuRules, AWrongPairCostsNothingAndTurnsBackDown) {
    for (bool scoredBefore : {false, true}) {
        SCOPED_TRACE(scoredBefore);
        fresh();
        startPlaying();
        nextLevel();  // level 2: three kinds
        const int before = gs()->gameScore;
        if (scoredBefore) {
            auto [a, b] = pairOf(true);
            tapPoker(*a);
            tapPoker(*b);
            // Lets the matched pair be judged and leave the face-down state, so that pairOf(false)
            // cannot pick it. Two of the three kinds remain, enough for a wrong pair.
            frames(12);
        }
        const int base = gs()->gameScore;
        EXPECT_EQ(base, before + (scoredBefore ? 20 : 0));
        auto [a, b] = pairOf(false);
        ASSERT_TRUE(a);
        tapPoker(*a);
        tapPoker(*b);
        // Ten frames turn the cards up and start them back down on the same frame; the ten after
        // that finish the way down.
        frames(10);
        EXPECT_EQ(since("oraku.s_noMatch"), 1);
        EXPECT_EQ(a->status(), Poker::TURN_DOWN_1);
        EXPECT_EQ(gs()->gameScore, base);
        frames(10);
        EXPECT_EQ(a->status(), Poker::FACE_DOWN);
        EXPECT_EQ(b->status(), Poker::FACE_DOWN);
        EXPECT_FALSE(a->partner());
        EXPECT_FALSE(b->partner());
        // Waits more than another second, so a penalty arriving late would show as well.
        frames(30);
        EXPECT_EQ(gs()->gameScore, base);
    }
}

TEST_F(OrakuRules, AThirdCardDuringATurningPairOpensANewPair) {
    // The waits cover the pair at different points: just tapped, still turning up at 4, judged at
    // 10, and on its way down at 14.
    for (int wait : {0, 4, 10, 14}) {
        SCOPED_TRACE(wait);
        fresh();
        startPlaying();
        nextLevel();
        auto [a, b] = pairOf(false);
        tapPoker(*a);
        tapPoker(*b);
        frames(wait);
        std::shared_ptr<Poker> c;
        // With three kinds on the table and two in the wrong pair, exactly one kind is left. The
        // loop ends with the later of its two cards.
        for (auto& p : game()->pokers())
            if (p->id != a->id && p->id != b->id) c = p;
        ASSERT_TRUE(c);
        tapPoker(*c);
        EXPECT_EQ(game()->firstPoker(), c);
        EXPECT_FALSE(c->partner());
        EXPECT_EQ(c->status(), Poker::TURN_UP_1);
        tapPoker(*twinOf(c));
        // With no wait the wrong pair needs all of 20 frames, ten up and ten down, so 24 are
        // enough in every case.
        frames(24);
        EXPECT_EQ(c->status(), Poker::VANISH);
        EXPECT_EQ(a->status(), Poker::FACE_DOWN);
        EXPECT_EQ(b->status(), Poker::FACE_DOWN);
        EXPECT_EQ(since("oraku.s_noMatch"), 1);
    }
}

TEST_F(OrakuRules, APairClosingAfterTheTimeRanOutIsNotJudged) {
    for (bool same : {true, false}) {
        SCOPED_TRACE(same);
        fresh();
        startPlaying();
        nextLevel();
        auto c = game()->clock();
        // Two seconds are left, and syncClock() uses up the first, ending at the start of the
        // last. After 20 more frames four remain, while the tapped cards need ten, so the time
        // runs out with both in mid-turn.
        c->setCurTime(c->totalTime - 2);
        syncClock();
        frames(20);  // four frames before the last second is up
        auto [a, b] = pairOf(same);
        tapPoker(*a);
        tapPoker(*b);
        ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 6));
        EXPECT_FALSE(canClick());
        const int score = gs()->gameScore;
        // Taken once the game is over, because clearing level 1 has already played match sounds.
        const int matches = since("oraku.s_match"), misses = since("oraku.s_noMatch");
        frames(12);
        EXPECT_EQ(a->status(), Poker::FACE_UP);
        EXPECT_EQ(b->status(), Poker::FACE_UP);
        EXPECT_EQ(since("oraku.s_match"), matches);
        EXPECT_EQ(since("oraku.s_noMatch"), misses);
        EXPECT_EQ(gs()->gameScore, score);
        // Together with the 12 frames above this makes 48, two seconds after the time ran out, by
        // which the end scene has come.
        frames(36);
        EXPECT_EQ(a->status(), Poker::FACE_UP);
        ASSERT_EQ(sceneName(), "SceneEnd");
        EXPECT_FALSE(gs()->win);
    }
}

TEST_F(OrakuRules, ACardEventWithoutACardIsLoggedAndChangesNothing) {
    launch();
    startPlaying();
    std::vector<std::string> lines;
    rt::Log::setSink([&](const std::string& l) { lines.push_back(l); });
    for (const char* type : {GameSingleton::SELECT_POKER, GameSingleton::CHECK_POKER}) {
        // Each type is sent once with a number in place of a card and once with nothing, which
        // makes the four log lines expected below.
        GameEventDispatcher::send(type, 42);
        GameEventDispatcher::send(type);
    }
    // The sink holds a reference to the local lines, so it is taken off before that vector goes
    // away.
    rt::Log::setSink({});
    EXPECT_EQ(lines.size(), 4u);
    for (auto& l : lines) EXPECT_NE(l.find("PokerVO"), std::string::npos) << l;
    EXPECT_FALSE(game()->firstPoker());
    EXPECT_EQ(since("oraku.s_fan"), 0);
    for (auto& p : game()->pokers()) EXPECT_EQ(p->status(), Poker::FACE_DOWN);
}

// --- levels and the clock ------------------------------------------------------------------------

struct TimeBackCase {
    int elapsed, after;
};

TEST_F(OrakuRules, AClearedLevelGivesTwentySecondsBackButNotBelowZero) {
    // The clock counts elapsed seconds, so giving time back lowers it: 60 becomes 40 and 21
    // becomes 1, while 15 would be -5 and stops at 0.
    for (auto tc : {TimeBackCase{15, 0}, TimeBackCase{20, 0}, TimeBackCase{21, 1}, TimeBackCase{60, 40}}) {
        SCOPED_TRACE(tc.elapsed);
        fresh();
        startPlaying();
        // Leaves a whole second before the next tick. The level is cleared about ten frames later,
        // so the clock does not add one to the time set here.
        syncClock();
        game()->clock()->setCurTime(tc.elapsed);
        clearLevel();
        EXPECT_EQ(game()->level(), 2);
        EXPECT_EQ(game()->clock()->curTime(), tc.after);
        EXPECT_TRUE(game()->timeEffect()->visible());
        EXPECT_FALSE(canClick());
        // The clock stays stopped until the next level is dealt and started, 2000 ms later.
        frames(24 * 2 - 4);
        // The level was cleared about two frames before clearLevel() returned, so roughly 46 of
        // the 48 frames of the pause are over and the next level is just short of starting.
        EXPECT_EQ(game()->clock()->curTime(), tc.after);
        EXPECT_FALSE(game()->playing());
        ASSERT_TRUE(framesUntil([&] { return game()->playing(); }, 6));
        EXPECT_TRUE(canClick());
        EXPECT_EQ(game()->pokers().size(), game()->layouts()[1].size());
        // Once for level 1 and once for level 2, counted since the launch of this case.
        EXPECT_EQ(since("oraku.s_level"), 2);
        frames(24);
        EXPECT_EQ(game()->clock()->curTime(), tc.after + 1);
        EXPECT_FALSE(game()->timeEffect()->visible());
    }
}

TEST_F(OrakuRules, TheTimeEffectPopsUpRisesAndHides) {
    render = true;
    launch();
    startPlaying();
    auto te = game()->timeEffect();
    // A copy of the resting place, since the effect itself moves during the test.
    const rt::Point at = te->drawnAt();
    EXPECT_FALSE(te->visible());
    clearLevel();
    frames(6);
    EXPECT_TRUE(te->visible());
    EXPECT_GT(te->scaleX(), 0.8f);
    shot("level_cleared_time_back");
    frames(24);
    EXPECT_LT(te->y(), at.y - 20);
    EXPECT_GE(te->y() - 37, 0) << "the badge (64 high, with its outline) stays on the screen as it rises";
    frames(10);
    EXPECT_FALSE(te->visible());
    // The effect rises straight up, so x is the same at the end.
    EXPECT_EQ(te->x(), at.x);
}

// Walks every level through the stage; per seed, each level deals its layout with distinct kinds.
class OrakuLevels : public OrakuRules, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(OrakuLevels, EveryLevelDealsItsLayoutWithDistinctKindsAndTheLastGivesNoTimeBack) {
    seed = GetParam();
    launch();
    startPlaying();
    int pairs = 0;
    for (int level = 1; level <= SceneGame::TOTAL_LEVEL; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(game()->level(), level);
        const auto& layout = game()->layouts()[static_cast<size_t>(level - 1)];
        const auto& ps = game()->pokers();
        ASSERT_EQ(ps.size(), layout.size());
        std::map<int, int> kinds;
        for (size_t i = 0; i < ps.size(); ++i) {
            ++kinds[ps[i]->id];
            EXPECT_EQ(ps[i]->position().x, layout[i].x);
            EXPECT_EQ(ps[i]->position().y, layout[i].y);
            EXPECT_EQ(ps[i]->status(), Poker::FACE_DOWN);
            EXPECT_EQ(ps[i]->content()->parent(), find("containerPoker").get());
        }
        // As many kinds as pairs, with two cards of each below, means that no kind is dealt as two
        // pairs in one level.
        EXPECT_EQ(kinds.size(), ps.size() / 2);
        for (auto [k, n] : kinds) {
            EXPECT_EQ(n, 2) << "kind " << k;
            EXPECT_TRUE(k >= 1 && k <= 10);
        }
        // Added before the branch, so that the last level's pairs are in the total too.
        pairs += static_cast<int>(ps.size()) / 2;
        if (level < SceneGame::TOTAL_LEVEL) {
            nextLevel();
            continue;
        }
        // The last level: no time back, the clock stays stopped, the win comes 3000 ms later.
        syncClock();
        // Far enough from zero to show a change: twenty seconds given back would read 30.
        game()->clock()->setCurTime(50);
        clearLevel();
        EXPECT_EQ(game()->clock()->curTime(), 50);
        EXPECT_FALSE(game()->timeEffect()->visible());
        EXPECT_FALSE(canClick());
        // The win is set as soon as the last pair is gone, three seconds before the end scene
        // opens.
        EXPECT_TRUE(gs()->win);
        frames(24 * 3 - 4);
        EXPECT_EQ(sceneName(), "SceneGame");
        EXPECT_EQ(game()->clock()->curTime(), 50);
        ASSERT_TRUE(framesUntil([&] { return sceneName() == "SceneEnd"; }, 6));
    }
    // 45 pairs at 20 points each make 900, which the host must receive exactly once.
    EXPECT_EQ(pairs, 45);
    EXPECT_EQ(gs()->gameScore, pairs * 20);
    EXPECT_EQ(host->shareScores, (std::vector<int>{pairs * 20}));
    EXPECT_EQ(played("oraku.s_level"), 8);
}

INSTANTIATE_TEST_SUITE_P(Seeds, OrakuLevels, ::testing::Values(1u, 7u, 2024u));

// --- pause and resume ----------------------------------------------------------------------------

TEST_F(OrakuRules, TheExitBoxPausesTheClockWhileTurningCardsGoOn) {
    launch();
    startPlaying();
    syncClock();
    auto c = game()->clock();
    const double t = c->curTime();
    auto [a, b] = pairOf(true);
    // One card is left open when the box comes up; its turn ends behind the box, and the pair is
    // closed only after play goes on.
    tapPoker(*a);
    ASSERT_TRUE(tapNamed("back_btn"));
    ASSERT_TRUE(find("yes_btn"));
    frames(24 * 3);
    EXPECT_EQ(c->curTime(), t);
    EXPECT_EQ(a->status(), Poker::FACE_UP);
    ASSERT_TRUE(tapNamed("no_btn"));
    // Two whole seconds and two frames to spare, too few for a third tick. The three seconds spent
    // in the box must not be made up for.
    frames(24 * 2 + 2);
    EXPECT_EQ(c->curTime(), t + 2);
    tapPoker(*b);
    frames(12);
    EXPECT_EQ(gs()->gameScore, 20);
}

TEST_F(OrakuRules, AResumeOutsidePlayLeavesTheClockStopped) {
    launch();
    frames(2);
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(2);
    // During the countdown.
    GameEventDispatcher::send(GameEvent::PAUSE_GAME);
    GameEventDispatcher::send(GameEvent::RESUME_GAME);
    // More than a second, so a clock started by the resume would have moved on.
    frames(30);
    EXPECT_EQ(game()->clock()->curTime(), 0);
    ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 6));
    // Between two levels: the exit box cannot open, and a resume from the host does not start the clock.
    clearLevel();
    const double t = game()->clock()->curTime();
    // The button is there and takes the tap, but no box opens between levels.
    EXPECT_TRUE(tapNamed("back_btn"));
    EXPECT_FALSE(find("yes_btn"));
    GameEventDispatcher::send(GameEvent::PAUSE_GAME);
    GameEventDispatcher::send(GameEvent::RESUME_GAME);
    frames(30);
    EXPECT_EQ(game()->clock()->curTime(), t);
    // After the time ran out: the end comes once.
    ASSERT_TRUE(framesUntil([&] { return game()->playing(); }, 24 * 2));
    game()->clock()->setCurTime(game()->clock()->totalTime - 1);
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 30));
    GameEventDispatcher::send(GameEvent::PAUSE_GAME);
    GameEventDispatcher::send(GameEvent::RESUME_GAME);
    frames(24 * 3);
    EXPECT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(played("sound_b_lose"), 1);
    // Another three seconds, in which an end started a second time by the resume would play the
    // sound again.
    frames(24 * 3);
    EXPECT_EQ(played("sound_b_lose"), 1);
}

// --- the art's layouts ---------------------------------------------------------------------------

TEST_F(OrakuRules, TheEightLayoutsGrowHoldEvenCountsAndNeverOverlap) {
    launch();
    startPlaying();
    EXPECT_FALSE(find("point_mc"));  // read, then taken off the scene
    auto& ls = game()->layouts();
    ASSERT_EQ(ls.size(), 8u);
    // Measured in the card's own coordinates, so x and y are the offsets from its origin to its
    // top left corner. Adding them to a layout point gives the card's edges on the table.
    auto card = game()->pokers()[0]->content()->getBounds(game()->pokers()[0]->content().get());
    size_t last = 0;
    for (size_t i = 0; i < ls.size(); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(ls[i].size() % 2, 0u);
        // Twenty cards are ten pairs, as many as there are kinds, so a level can be dealt without
        // repeating one.
        EXPECT_LE(ls[i].size(), 20u);
        EXPECT_GT(ls[i].size(), last);
        last = ls[i].size();
        for (size_t a = 0; a < ls[i].size(); ++a) {
            auto p = ls[i][a];
            // On the table, below the score board, inside the design area.
            EXPECT_GE(p.x + card.x, 0);
            EXPECT_LE(p.x + card.x + card.width, 1024);
            EXPECT_GE(p.y + card.y, 140);
            EXPECT_LE(p.y + card.y + card.height, 768);
            for (size_t b = a + 1; b < ls[i].size(); ++b) {
                auto q = ls[i][b];
                // Two cards of equal size are clear of each other once their points lie a full
                // width apart across or a full height apart down; one of the two is enough.
                bool apart = std::abs(p.x - q.x) >= card.width || std::abs(p.y - q.y) >= card.height;
                EXPECT_TRUE(apart) << a << " and " << b;
            }
        }
    }
}

TEST_F(OrakuRules, TheDialShowsTheElapsedShareOfTheTime) {
    launch();
    startPlaying();
    auto c = game()->clock();
    const int n = c->totalFrames();
    EXPECT_GE(n, 20);
    // With 20 frames the dial would stand at 1, 10 and 20. Frames count from 1, so the start shows
    // frame 1 and not 0.
    for (auto [t, f] : std::vector<std::pair<int, int>>{{0, 1}, {60, n / 2}, {120, n}}) {
        c->setCurTime(t);
        EXPECT_EQ(c->currentFrame(), f) << t;
    }
}

}  // namespace
