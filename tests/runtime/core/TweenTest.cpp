/*
 * Checks the easing curves and the tween engine by moving time forward by hand. The fixture holds
 * one engine and one shared container; tests start tweens through the static Tween calls, step the
 * engine with ticks(), then read the container's fields, the callback counters and Tween::count().
 * The static calls are not handed an engine, so one must be alive before a tween is started.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/Container.h"
#include "runtime/Ease.h"
#include "runtime/Tween.h"
#include "runtime/TweenEngine.h"

using namespace rt;

TEST(Ease, EndpointsAndShape) {
    for (Ease e : {Ease::Linear, Ease::QuadIn, Ease::QuadOut, Ease::QuadInOut, Ease::BackIn, Ease::BackOut,
                   Ease::BackInOut, Ease::CircIn, Ease::CircOut, Ease::CircInOut}) {
        EXPECT_NEAR(easeValue(e, 0), 0, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(easeValue(e, 1), 1, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(easeValue(e, -2), 0, 1e-6) << "clamped below";
        EXPECT_NEAR(easeValue(e, 3), 1, 1e-6) << "clamped above";
    }
    // At t = 0.5 QuadOut gives 1 - 0.5 * 0.5 = 0.75 and CircIn gives 1 - sqrt(0.75), about 0.134.
    // BackIn gives 0.25 * (1.35079 - 1.70158), about -0.088, so it is still below its start at the
    // halfway point.
    struct Case { Ease e; float t, v; } cases[] = {
        {Ease::QuadOut, 0.5f, 0.75f},
        {Ease::QuadIn, 0.5f, 0.25f},
        {Ease::CircOut, 0.5f, std::sqrt(0.75f)},
        {Ease::CircIn, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::CircInOut, 0.5f, 0.5f},
        {Ease::BackIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {Ease::BackInOut, 0.5f, 0.5f},
    };
    for (auto& c : cases) EXPECT_NEAR(easeValue(c.e, c.t), c.v, 1e-5) << static_cast<int>(c.e);
    // Back eases overshoot: below 0 early for "in", above 1 late for "out".
    EXPECT_LT(easeValue(Ease::BackIn, 0.2f), 0);
    EXPECT_GT(easeValue(Ease::BackOut, 0.8f), 1);
    EXPECT_LT(easeValue(Ease::BackInOut, 0.1f), 0);
    EXPECT_GT(easeValue(Ease::BackInOut, 0.9f), 1);
    // The largest overshoot of BackOut with 1.70158 is the classic 10%.
    float peak = 0;
    // Steps of 0.001 find the peak without solving for it; the curve is flat there, so the
    // sampling error stays well under the tolerance.
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, easeValue(Ease::BackOut, i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.002f);
}

class TweenFixture : public ::testing::Test {
protected:
    TweenEngine engine;
    std::shared_ptr<Container> obj = std::make_shared<Container>();
    // n default ticks pass n / 10 seconds, so a 1.0 s tween is halfway after 5.
    void ticks(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.tick(dt);
    }
};

TEST_F(TweenFixture, ReachesTheTargetWithCallbacks) {
    int updates = 0, completes = 0;
    TweenVars v;
    v.x = 100;
    v.alpha = 0;
    v.ease = Ease::Linear;
    v.onUpdate = [&] { ++updates; };
    v.onComplete = [&] { ++completes; };
    TweenHandle h = Tween::to(obj, 1.0, v);
    EXPECT_TRUE(Tween::active(h));
    ticks(5);
    EXPECT_NEAR(obj->x, 50, 1e-3);
    EXPECT_NEAR(obj->alpha, 0.5, 1e-3);
    // The tween must finish on its tenth tick, and the eleventh must not call onUpdate again. Ten
    // double additions of 0.1 come to just under 1.0, so an exact comparison on a running sum
    // would need an eleventh update and break the count.
    ticks(6);
    EXPECT_FLOAT_EQ(obj->x, 100);
    EXPECT_FLOAT_EQ(obj->alpha, 0);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(updates, 10);
    EXPECT_FALSE(Tween::active(h));
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenFixture, DelayReadsStartValuesWhenItEnds) {
    TweenVars v;
    v.y = 10;
    v.delay = 0.5;
    v.ease = Ease::Linear;
    Tween::to(obj, 1.0, v);
    ticks(2);
    obj->y = 5;  // changed during the delay: the tween starts from here
    // These ticks use up the 0.5 s delay, with y still untouched. The next five are half of the
    // run: 5 + (10 - 5) * 0.5 = 7.5.
    ticks(3);
    EXPECT_FLOAT_EQ(obj->y, 5);
    ticks(5);
    EXPECT_NEAR(obj->y, 7.5, 1e-3);
}

TEST_F(TweenFixture, KillAndKillTweensOfSkipCompletion) {
    int completes = 0;
    TweenVars v;
    v.x = 100;
    v.onComplete = [&] { ++completes; };
    TweenHandle h = Tween::to(obj, 1.0, v);
    auto other = std::make_shared<Container>();
    Tween::to(other, 1.0, v);
    Tween::to(other, 1.0, v);
    // Both kills come before the first tick, so x must keep its start value: a killed tween
    // neither jumps to its target nor calls onComplete.
    Tween::kill(h);
    Tween::killTweensOf(other.get());
    ticks(20);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(obj->x, 0);
    EXPECT_FLOAT_EQ(other->x, 0);
}

TEST_F(TweenFixture, ReleasedTargetEndsSilently) {
    int calls = 0;
    TweenVars v;
    v.x = 100;
    v.onUpdate = [&] { ++calls; };
    v.onComplete = [&] { ++calls; };
    Tween::to(obj, 1.0, v);
    // This drops the fixture's reference, so the test passes only if a running tween does not keep
    // its target alive.
    obj.reset();
    ticks(20);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenFixture, TargetReleasedFromItsOwnUpdate) {
    TweenVars v;
    v.x = 100;
    // The target goes away in the middle of the engine's own tick, and the tween must be gone long
    // before its 1.0 s are up.
    v.onUpdate = [&] { obj.reset(); };
    Tween::to(obj, 1.0, v);
    ticks(3);
    EXPECT_EQ(obj, nullptr);
    EXPECT_EQ(Tween::count(), 0);
}

TEST_F(TweenFixture, CompletionMayStartTheNextTween) {
    std::vector<float> ends;
    TweenVars v;
    v.x = 10;
    v.onComplete = [&] {
        ends.push_back(obj->x);
        TweenVars back;
        back.x = 0;
        back.onComplete = [&] { ends.push_back(obj->x); };
        // Adds a tween while the engine is still inside tick(), so the engine must allow its list
        // to grow during the walk.
        Tween::to(obj, 0.2, back);
    };
    Tween::to(obj, 0.2, v);
    ticks(6);
    EXPECT_EQ(ends, (std::vector<float>{10, 0}));
}

TEST_F(TweenFixture, NewerTweenTakesOverTheSameProperty) {
    TweenVars a;
    a.x = 100;
    a.y = 100;
    a.ease = Ease::Linear;
    Tween::to(obj, 1.0, a);
    // x is at 20 when the second tween takes it over and heads for -100.
    ticks(2);
    TweenVars b;
    b.x = -100;
    b.ease = Ease::Linear;
    Tween::to(obj, 1.0, b);
    ticks(20);
    EXPECT_FLOAT_EQ(obj->x, -100);  // the first tween no longer writes x
    EXPECT_FLOAT_EQ(obj->y, 100);   // but still finishes y
}

TEST_F(TweenFixture, AnyFloatMemberOfAnOwnedObject) {
    struct Meter {
        float level = 0;
    };
    auto m = std::make_shared<Meter>();
    TweenVars v;
    v.ease = Ease::Linear;
    Tween::toValue(m, &m->level, 8, 0.4, v);
    ticks(2);
    EXPECT_NEAR(m->level, 4, 1e-4);
    // Killing by the owner's address must also find a tween on a bare float; otherwise the next
    // ticks would carry level on to 8.
    Tween::killTweensOf(m.get());
    ticks(5);
    EXPECT_NEAR(m->level, 4, 1e-4);
}

TEST(Tween, WithoutAnEngineNothingHappens) {
    auto o = std::make_shared<Container>();
    TweenVars v;
    v.x = 5;
    EXPECT_FALSE(Tween::to(o, 1, v));
    EXPECT_EQ(Tween::count(), 0);
}

// A tween ended by a take-over drops its callbacks; their captures' destructors may make tweens.
TEST_F(TweenFixture, TakeOverReleasingCallbacksThatMakeTweens) {
    struct MakesTweenOnDeath {
        std::shared_ptr<Container> target;
        ~MakesTweenOnDeath() {
            TweenVars v;
            v.y = 7;
            // All of them drive the same y to 7, so the result is the same whichever one survives.
            for (int i = 0; i < 64; ++i) Tween::to(target, 0.1, v);  // enough to move the slots
        }
    };
    auto other = std::make_shared<Container>();
    auto dies = std::make_shared<MakesTweenOnDeath>();
    dies->target = other;
    TweenVars a;
    a.x = 100;
    a.onComplete = [dies] {};
    // Moved rather than copied, so that a does not keep a second copy of the callback, which would
    // delay the destructor until the test ends.
    Tween::to(obj, 1.0, std::move(a));
    dies.reset();  // the tween's callback holds the last reference
    ticks(1);
    TweenVars b;
    b.x = -100;
    b.ease = Ease::Linear;
    Tween::to(obj, 0.2, b);
    ticks(4);
    EXPECT_FLOAT_EQ(obj->x, -100);
    EXPECT_FLOAT_EQ(other->y, 7);
}
