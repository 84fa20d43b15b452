// The rules at their edges on a quiet road: taps, lanes, arrivals, collisions, the end and pause.
#include <cmath>
#include <set>
#include <string>

#include "ZoomraFixture.h"
#include "gamebase/utils/ISound.h"
#include "games/zoomra/scenes/SceneEnd.h"
#include "runtime/Clip.h"

using zoomra::Car;
using zoomra::GameSingleton;
using zoomra::ShowCarVO;

namespace {

// Every test here starts with an empty road in a play whose countdown has ended and whose wave
// timer is held, so the cars on it are the ones the test sets out.
class Rules : public zmtest::ZoomraFixture {
protected:
    // The order matters: startQuiet taps start_btn on the cover, so the game has to be launched
    // and stepped once before it.
    void SetUp() override {
        ZoomraFixture::SetUp();
        launch();
        frames(1);
        startQuiet();
    }
    // The cast gives null for a child that is not a Clip, so the pointer doubles as a test for
    // presence.
    rt::ClipPtr clip(const Car& c, const char* n) { return std::dynamic_pointer_cast<rt::Clip>(c.content()->getChildByName(n)); }
    // True only when the car holds a channel id, the runtime is playing that channel and the
    // sound_mc clip runs. A false result therefore needs just one of the three to be missing.
    bool engineSounds(const Car& c) {
        auto s = clip(c, "sound_mc");
        return c.engine() != 0 && runtime().sound().isPlaying(c.engine()) && s && s->isPlaying();
    }
};

TEST_F(Rules, ThreeTapsGoSpeedingStoppedAndDrivingAgainWithOneAccelerationSound) {
    auto c = setOut(1);
    frames(3);
    ASSERT_TRUE(engineSounds(*c));
    const auto firstEngine = c->engine();
    // played() is a running count, so tests note it first and compare differences.
    const int whoosh = played(Car::S_ACCELERATE);
    struct Step {
        int status, frame;
        float speed;
        bool engine;
    };
    // Each row is the state expected after one more tap, starting from a car that is driving: the
    // first tap speeds it up, the second stops it, the third sets it driving again.
    const Step steps[] = {{Car::STATUS_SPEED, 2, Car::speed1, true},
                          {Car::STATUS_STOP, 1, 0, false},
                          {Car::STATUS_DRIVE, 1, Car::speed0, true}};
    for (const auto& st : steps) {
        tapCar(*c);
        EXPECT_EQ(c->status(), st.status);
        EXPECT_EQ(c->currentFrame(), st.frame);
        EXPECT_EQ(static_cast<bool>(clip(*c, "st_mc")), st.status == Car::STATUS_SPEED);
        // Read after the tap and before the frame, so the difference is exactly one frame's
        // movement. Lane 1 runs towards larger x, which makes it positive.
        const float x0 = c->x();
        frames(1);
        EXPECT_NEAR(c->x() - x0, st.speed, 1e-3) << "status " << st.status;
        EXPECT_EQ(engineSounds(*c), st.engine) << "status " << st.status;
    }
    EXPECT_EQ(played(Car::S_ACCELERATE), whoosh + 1);
    EXPECT_NE(c->engine(), firstEngine);  // the engine started again from its beginning
}

// Two cars overlapping on the crossing: cars of one road never collide, any other pair does.
TEST_F(Rules, PairedLanesNeverCollideAndEveryOtherPairDoes) {
    struct Case {
        int a, b;
        bool collide;
    };
    // The pairs of one road must come first, in both orders, because the first colliding row ends
    // the play and the test returns from it.
    const Case cases[] = {{1, 2, false}, {2, 1, false}, {3, 4, false}, {4, 3, false}, {1, 3, true},
                          {1, 4, true},  {2, 3, true},  {2, 4, true},  {1, 1, true},  {4, 4, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.a) + " with " + std::to_string(k.b));
        auto a = setOut(k.a), b = setOut(k.b);
        // Stopped one on top of the other, wherever they are.
        a->setStatus(Car::STATUS_STOP);
        b->setStatus(Car::STATUS_STOP);
        // For two lanes of one road meeting() has no real crossing to give and returns x 512 on
        // the first car's starting y. The two fixed points repeat the check elsewhere on the
        // stage.
        for (rt::Point p : {meeting(k.a, k.b), rt::Point{200, 380}, rt::Point{520, 700}}) {
            a->setPosition(p);
            b->setPosition({p.x + 10, p.y + 8});
            // crash() reports the bare overlap, even for two cars of one road. Sparing such a pair
            // is the work of checkCrash(), which is why both are asked.
            EXPECT_TRUE(a->crash(*b));
            game()->checkCrash();
            if (k.collide) break;
            EXPECT_FALSE(game()->isOver());
        }
        EXPECT_EQ(game()->isOver(), k.collide);
        if (k.collide) {
            EXPECT_EQ(a->status(), Car::STATUS_CRASH);
            EXPECT_EQ(b->status(), Car::STATUS_CRASH);
            return;  // the play is over; the first colliding case ends this table
        }
        // Both cars leave the road before the next row, otherwise they could collide with its
        // cars.
        a->dispose();
        b->dispose();
    }
}

TEST_F(Rules, ACarStoppedOnItsLaneIsHitByTheNextOneOnTheSameLane) {
    auto first = setOut(3, 2);
    ASSERT_TRUE(driveTo(first, 300));
    tapCar(*first);
    // Two taps are needed to stop a driving car, since the first only makes it speed.
    tapCar(*first);
    ASSERT_EQ(first->status(), Car::STATUS_STOP);
    const float stoppedAt = first->y();
    auto second = setOut(3, 4);
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 24 * 10));
    // The stopped car is wrecked where it stands; the hit does not push it along.
    EXPECT_FLOAT_EQ(first->y(), stoppedAt);
    EXPECT_EQ(first->status(), Car::STATUS_CRASH);
    EXPECT_EQ(second->status(), Car::STATUS_CRASH);
    EXPECT_EQ(first->currentFrame(), 3);
    EXPECT_FALSE(engineSounds(*first));
    EXPECT_FALSE(engineSounds(*second));
    EXPECT_EQ(played(zoomra::SceneGame::S_CRASH), 1);
    // Caught up: the gap closed to less than a car's length.
    EXPECT_LT(stoppedAt - second->y(), 124);
}

// A car scores on the first frame it is closer than 20 px to its lane's end, driving or speeding.
TEST_F(Rules, ACarArrivesOnTheFirstFrameWithinTwentyPixelsOfItsEnd) {
    // Four lanes at two speeds make eight arrivals worth 100 each, which gives the 800 checked at
    // the end.
    for (int lane = 1; lane <= 4; ++lane) {
        for (bool speeding : {false, true}) {
            SCOPED_TRACE("lane " + std::to_string(lane) + (speeding ? " speeding" : " driving"));
            auto c = setOut(lane, lane, 100);
            if (speeding) tapCar(*c);
            const int before = gs()->gameScore;
            double last = 1e9, atArrival = -1;
            int framesAfter = -1;
            for (int i = 0; i < 24 * 10 && framesAfter < 0; ++i) {
                const double dx = c->endPoint.x - c->x(), dy = c->endPoint.y - c->y();
                // The distance still to go, measured along the car's heading so that one formula
                // serves all lanes. On lane 4 the rotation is -90, cos is 0 and sin is -1, so
                // along becomes -dy: positive while the end is still above the car.
                const double along = dx * std::cos(c->rotation() * M_PI / 180) + dy * std::sin(c->rotation() * M_PI / 180);
                frames(1);
                // Leaving Car::list() is the sign of arrival.
                if (std::find(Car::list().begin(), Car::list().end(), c) == Car::list().end()) {
                    // The distance was measured before the frame ran, so the car's step in that
                    // frame is taken off to get where it arrived.
                    atArrival = along - (speeding ? Car::speed1 : Car::speed0);
                    framesAfter = i;
                } else {
                    last = along;
                }
            }
            ASSERT_GE(framesAfter, 0);
            EXPECT_GE(last - (speeding ? Car::speed1 : Car::speed0), -20 + 1e-3);
            // The absolute value also accepts a car that has just passed its end, as long as it is
            // within 20 px of it.
            EXPECT_LT(std::abs(atArrival), 20);
            EXPECT_GE(last, 20);  // the frame before it was not yet that close
            EXPECT_FALSE(c->content()->parent());
            EXPECT_EQ(c->engine(), 0);
            EXPECT_EQ(gs()->gameScore, before + 100);
        }
    }
    // gameScore rises at once, but the display counts towards it over several frames and needs
    // time to catch up.
    frames(30);
    EXPECT_EQ(game()->uiScore()->score(), 800);  // the display has counted up
}

TEST_F(Rules, AnArrivalAfterACollisionStillScoresAndTheEndSceneShowsIt) {
    auto late = setOut(1, 1, 300);
    ASSERT_TRUE(driveTo(late, 900));  // well past the crossing
    auto a = setOut(3), b = setOut(2);
    a->setStatus(Car::STATUS_STOP);
    b->setStatus(Car::STATUS_STOP);
    a->setPosition(meeting(3, 2));
    // Lanes 3 and 2 belong to different roads, so an offset of 40 px still leaves an overlap that
    // counts as a collision.
    b->setPosition({a->x() + 40, a->y()});
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 8));
    EXPECT_TRUE(gs()->win);
    EXPECT_FALSE(canClick());
    EXPECT_FALSE(game()->cc());  // no more waves
    // Cars that were not hit keep driving after the collision, so the late car's 300 is added
    // while the end is already scheduled.
    ASSERT_TRUE(framesUntil([&] { return gs()->gameScore == 300; }, 24 * 3));
    runFor(4000);
    ASSERT_EQ(sceneName(), "SceneEnd");
    EXPECT_EQ(host->shareScores, (std::vector<int>{300}));
    auto end = std::dynamic_pointer_cast<zoomra::SceneEnd>(gamebase::SceneManager::peek()->scene());
    EXPECT_EQ(end->score()->score(), 300);
    EXPECT_EQ(played("sound_b_win"), 1);
    EXPECT_TRUE(Car::list().empty());
    EXPECT_TRUE(gamebase::ISound::channels().empty());  // every engine went quiet
}

// Two pairs found in one check leave four wrecks; a car still driving that runs into a wreck later
// pushes the end back to 4000 ms after that collision.
TEST_F(Rules, CollisionsInOneCheckAndLaterOnesEachScheduleTheEndFourSecondsAfterThem) {
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "and a later one" : "two pairs at once");
        if (later) {
            // The first pass ended in SceneEnd, so the second needs a fresh runtime and a new
            // play.
            TearDown();
            SetUp();
        }
        auto mover = later ? setOut(3) : nullptr;  // comes down the road onto pair A
        // Each pair takes one lane from each road, 1 with 4 and 2 with 3, because cars of one road
        // would not collide.
        auto a = setOut({{1, 1, 100}, {2, 4, 100}});
        auto b = setOut({{3, 2, 100}, {4, 3, 100}});
        for (auto& c : {a[0], a[1], b[0], b[1]}) c->setStatus(Car::STATUS_STOP);
        // With a mover, pair A is placed on the x of its lane so that it must run into the wreck.
        // Without one, any free x will do.
        const float across = a[0]->startPoint.y, down = mover ? mover->startPoint.x : 470;
        a[0]->setPosition({down, across});
        a[1]->setPosition({down + 30, across});
        // Pair B stands well apart from pair A, so one check finds two separate collisions and
        // plays two crash sounds.
        b[0]->setPosition({880, b[0]->startPoint.y});
        b[1]->setPosition({880, b[0]->startPoint.y + 20});
        const int crashes = played(zoomra::SceneGame::S_CRASH);
        auto wrecks = [&] {
            int n = 0;
            for (auto& c : Car::list()) n += c->status() == Car::STATUS_CRASH;
            return n;
        };
        ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 8));
        EXPECT_EQ(wrecks(), 4);
        EXPECT_EQ(played(zoomra::SceneGame::S_CRASH), crashes + 2);
        double lastCrash = runtime().clock().now();
        int seen = wrecks();
        // The 6000 ms limit is longer than the expected 4000, so an end that never comes fails the
        // test instead of looping forever.
        while (sceneName() == "SceneGame" && runtime().clock().now() < lastCrash + 6000) {
            frames(1);
            // The scene is asked again because the frame just run may have left the game scene.
            if (sceneName() == "SceneGame" && wrecks() > seen) {
                seen = wrecks();
                lastCrash = runtime().clock().now();
            }
        }
        ASSERT_EQ(sceneName(), "SceneEnd");
        EXPECT_EQ(seen, later ? 5 : 4);
        if (later) {
            EXPECT_EQ(played(zoomra::SceneGame::S_CRASH), crashes + 3);
        }
        // Time is only sampled after whole frames, so the tolerance is one frame of about 41.7 ms
        // plus 1 ms.
        EXPECT_NEAR(runtime().clock().now() - lastCrash, 4000, 1000.0 / 24 + 1);
    }
}

TEST_F(Rules, TapsBeforeTheCountdownEndsAndAfterACollisionDoNothing) {
    // After a collision.
    auto driving = setOut(2);
    auto a = setOut(1), b = setOut(3);
    a->setPosition(meeting(1, 3));
    b->setPosition(meeting(1, 3));
    ASSERT_TRUE(framesUntil([&] { return game()->isOver(); }, 8));
    const int whoosh = played(Car::S_ACCELERATE);
    // One car still on the move and one wreck: neither may react to a tap once the play is over.
    for (auto& c : {driving, a}) {
        const int st = c->status();
        tapCar(*c);
        EXPECT_EQ(c->status(), st);
    }
    EXPECT_EQ(played(Car::S_ACCELERATE), whoosh);
    ASSERT_TRUE(tapNamed("back_btn"));
    EXPECT_FALSE(find("yes_btn"));  // the exit box does not open either

    // Before the countdown ends, in a new play.
    runFor(4100);
    ASSERT_EQ(sceneName(), "SceneEnd");
    ASSERT_TRUE(tapNamed("cover_btn"));
    ASSERT_TRUE(tapNamed("start_btn"));
    frames(2);
    ASSERT_FALSE(game()->started());
    EXPECT_EQ(gs()->gameScore, 0);
    // setOut sends the wave event itself, so a car can be on the road before the countdown has let
    // any wave start.
    auto early = setOut(1);
    frames(10);
    tapCar(*early);
    EXPECT_EQ(early->status(), Car::STATUS_DRIVE);
    ASSERT_TRUE(tapNamed("back_btn"));
    EXPECT_FALSE(find("yes_btn"));
    EXPECT_EQ(played(Car::S_ACCELERATE), whoosh);
}

TEST_F(Rules, PauseHoldsCarsWavesAndEnginesAndResumeRestartsOnlyMovingOnes) {
    // The wave timer held by startQuiet runs again here, so it is the exit box that has to stop
    // the waves.
    game()->cc()->setPause(false);
    auto go = setOut(1), held = setOut(3);
    frames(5);
    tapCar(*held);
    tapCar(*held);
    ASSERT_EQ(held->status(), Car::STATUS_STOP);
    tapCar(*go);  // speeding, its st_mc running
    ASSERT_TRUE(tapNamed("back_btn"));
    ASSERT_TRUE(find("yes_btn"));
    EXPECT_TRUE(gs()->pause);
    const float x = go->x();
    const size_t onRoad = Car::list().size();
    frames(24 * 8);  // longer than any gap between waves
    EXPECT_FLOAT_EQ(go->x(), x);
    EXPECT_EQ(Car::list().size(), onRoad);
    EXPECT_FALSE(engineSounds(*go));
    EXPECT_FALSE(clip(*go, "st_mc")->isPlaying());
    ASSERT_TRUE(tapNamed("no_btn"));
    EXPECT_FALSE(gs()->pause);
    EXPECT_TRUE(engineSounds(*go));
    EXPECT_TRUE(clip(*go, "st_mc")->isPlaying());
    EXPECT_FALSE(engineSounds(*held));
    frames(1);
    // One ordinary step after resuming: the time spent in the pause is not made up.
    EXPECT_FLOAT_EQ(go->x(), x + Car::speed1);
}

// Every car on the road sounds its own engine at its own pitch; a wreck and a car gone off the
// road fall silent, and the pitch it left goes to the next car that starts.
TEST_F(Rules, EachMovingCarLoopsItsOwnEngine) {
    auto a = setOut(1), b = setOut(2), c = setOut(3);
    frames(2);
    EXPECT_TRUE(engineSounds(*a) && engineSounds(*b) && engineSounds(*c));
    EXPECT_NE(a->engine(), b->engine());
    EXPECT_NE(b->engine(), c->engine());
    const std::set<std::string> pitches{a->engineSound(), b->engineSound(), c->engineSound()};
    EXPECT_EQ(pitches.size(), 3u);
    EXPECT_EQ(gamebase::ISound::channels().size(), 3u);
    auto engineB = b->engine();
    const std::string pitchB = b->engineSound();
    b->dispose();
    EXPECT_FALSE(runtime().sound().isPlaying(engineB));
    EXPECT_TRUE(engineSounds(*a) && engineSounds(*c));
    auto d = setOut(2, 2);
    frames(2);
    EXPECT_TRUE(engineSounds(*d));
    EXPECT_EQ(d->engineSound(), pitchB);
    d->dispose();
    c->setStatus(Car::STATUS_CRASH);
    EXPECT_FALSE(engineSounds(*c));
    EXPECT_TRUE(engineSounds(*a));
    EXPECT_EQ(gamebase::ISound::channels().size(), 1u);
}

// Cars come from their look's pool: one that arrived is the one set out next.
TEST_F(Rules, CarsAreReusedFromThePoolOfTheirLook) {
    auto c = setOut(2, 3);
    // c keeps the car alive to the end of the test, so a newly built car could not get the same
    // address. Equal pointers therefore prove reuse.
    Car* first = c.get();
    ASSERT_TRUE(framesUntil([&] { return Car::list().empty(); }, 24 * 10));
    // Same look but another lane: the pool goes by look, and the reused car must take on the new
    // lane's id, rotation and a driving status.
    auto again = setOut(4, 3);
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->lineID, 4);
    EXPECT_EQ(again->status(), Car::STATUS_DRIVE);
    EXPECT_FLOAT_EQ(again->rotation(), -90);
    auto other = setOut(4, 1);
    EXPECT_NE(other.get(), first);
}

}  // namespace
