/*
 * Checks when and in what order Clock runs its timers, and how TimerScope ties timers to the life
 * of an owner. Time is simulated: it moves only through advanceTo(), so exact millisecond values
 * can be expected. Callbacks record now(), which during an advance reads the due time of the
 * running timer and not the time being advanced to. The last test compares the firing order with a
 * stable sort over random timers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "runtime/Clock.h"

using namespace rt;

// The timer for 30 is created first yet runs last, while the two due at 10 keep their creation
// order. The one due at 50 stays pending and is what nextDue() reports.
TEST(Clock, DueTimersRunInOrderOfDueTimeThenCreation) {
    Clock c;
    std::vector<std::string> order;
    std::vector<double> at;
    c.setTimeout(30, [&] { order.push_back("c30"); at.push_back(c.now()); });
    c.setTimeout(10, [&] { order.push_back("a10"); at.push_back(c.now()); });
    c.setTimeout(10, [&] { order.push_back("b10"); at.push_back(c.now()); });
    c.setTimeout(50, [&] { order.push_back("late"); });
    c.advanceTo(40);
    EXPECT_EQ(order, (std::vector<std::string>{"a10", "b10", "c30"}));
    EXPECT_EQ(at, (std::vector<double>{10, 10, 30}));
    EXPECT_DOUBLE_EQ(c.now(), 40);
    EXPECT_EQ(c.getTimer(), 40);
    EXPECT_DOUBLE_EQ(c.nextDue(), 50);
}

// One jump to 80 gives three runs, at 25, 50 and 75, not a single late one. The next would be due
// at 100, but clearing the handle stops it.
TEST(Clock, RepeatingTimerCatchesUpAtItsDueTimes) {
    Clock c;
    std::vector<double> at;
    TimerHandle h = c.setInterval(25, [&] { at.push_back(c.now()); });
    c.advanceTo(80);
    EXPECT_EQ(at, (std::vector<double>{25, 50, 75}));
    c.clear(h);
    c.advanceTo(200);
    EXPECT_EQ(at.size(), 3u);
    EXPECT_FALSE(c.active(h));
}

TEST(Clock, ClearingInsideCallbacks) {
    Clock c;
    int selfRuns = 0, otherRuns = 0;
    // Declared ahead of the callbacks, which capture them by reference because the handles are
    // assigned only afterwards.
    TimerHandle self, other;
    self = c.setInterval(10, [&] {
        ++selfRuns;
        c.clear(self);   // an interval stopping itself
        c.clear(other);  // and a timer due at the same time, not yet run
    });
    other = c.setTimeout(10, [&] { ++otherRuns; });
    c.advanceTo(100);
    EXPECT_EQ(selfRuns, 1);
    EXPECT_EQ(otherRuns, 0);
}

// The 5 ms timer is counted from the 10 at which it was created, giving 15; counted from 40 it
// would be due at 45 and miss the advance to 41. Both report 40 because time doesn't run backwards
// for overdue timers.
TEST(Clock, TimersAddedWhileRunningWaitForTheNextAdvance) {
    Clock c;
    std::vector<double> at;
    c.setTimeout(10, [&] {
        c.setTimeout(0, [&] { at.push_back(c.now()); });
        c.setTimeout(5, [&] { at.push_back(c.now()); });
    });
    c.advanceTo(40);
    EXPECT_TRUE(at.empty());
    c.advanceTo(41);
    EXPECT_EQ(at, (std::vector<double>{40, 40}));
}

// The slot index is the same for both timers, so it can't tell them apart by itself; clearing
// through the old handle must leave the new timer running.
TEST(Clock, StaleHandlesAreInactiveEvenWhenTheSlotIsReused) {
    Clock c;
    int n = 0;
    TimerHandle first = c.setTimeout(5, [] {});
    c.advanceTo(10);
    TimerHandle second = c.setTimeout(5, [&] { ++n; });
    EXPECT_EQ(first.index, second.index);
    c.clear(first);  // stale: must not touch the new timer
    c.advanceTo(20);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(TimerHandle{});
}

// Without a lower limit, a zero interval would stay due at the same instant and the advance could
// never get past it.
TEST(Clock, IntervalBelowOneMillisecondCountsAsOne) {
    Clock c;
    int n = 0;
    c.setInterval(0, [&] { ++n; });
    c.advanceTo(5);
    EXPECT_EQ(n, 5);
}

TEST(TimerScope, ClearsItsTimersWhenItGoes) {
    Clock c;
    int n = 0;
    {
        TimerScope scope(c);
        scope.setTimeout(10, [&] { ++n; });
        scope.setInterval(10, [&] { ++n; });
    }
    c.advanceTo(100);
    EXPECT_EQ(n, 0);
}

// The callback destroys the scope that holds its own timer while that timer is running. `owner` is
// a local of the test, so the reference captured by the callback stays valid.
TEST(TimerScope, OwnerReleasedFromItsOwnTimer) {
    Clock c;
    struct Owner {
        explicit Owner(Clock& c) : timers(c) {}
        TimerScope timers;
        int value = 0;
    };
    auto owner = std::make_unique<Owner>(c);
    int after = 0;
    owner->timers.setTimeout(10, [&] { owner.reset(); });
    owner->timers.setTimeout(10, [&] { ++after; });  // cleared by the owner's release
    c.advanceTo(20);
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(after, 0);
}

// With its clock gone, clearing does nothing and a new timer yields a handle that tests false.
TEST(TimerScope, OutlivingTheClockIsHarmless) {
    auto c = std::make_unique<Clock>();
    TimerScope scope(*c);
    scope.setTimeout(10, [] {});
    c.reset();
    scope.clearAll();
    EXPECT_FALSE(scope.setTimeout(10, [] {}));
}

TEST(TimerScope, MadeBeforeAnyClockBindsOnFirstUse) {
    TimerScope scope;  // no clock exists yet in this test
    Clock c;
    int n = 0;
    scope.setTimeout(5, [&] { ++n; });
    c.advanceTo(10);
    EXPECT_EQ(n, 1);
}

// Many timers with colliding due times, some cleared, advanced in uneven steps: the firing order is
// that of a stable sort by due time, and each fires at its own due time.
TEST(Clock, OrderMatchesAStableSortByDueTime) {
    // A fixed seed makes a failing round repeatable.
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        Clock c;
        struct T { int id; double due; bool cleared; TimerHandle h; };
        std::vector<T> timers;
        std::vector<std::pair<int, double>> fired;
        for (int i = 0; i < 40; ++i) {
            // Just 20 possible due times, 0 to 475 in steps of 25, for 40 timers, so ties are
            // certain.
            double due = static_cast<double>(rng() % 20) * 25;
            TimerHandle h = c.setTimeout(due, [&fired, &c, i] { fired.push_back({i, c.now()}); });
            timers.push_back({i, due, false, h});
        }
        for (auto& t : timers)
            if (rng() % 5 == 0) {
                c.clear(t.h);
                t.cleared = true;
            }
        // Steps range from 0 to 89, so the same time may be passed twice and one step may cover
        // several due times. The loop can stop short of 475, which is why a final advance follows.
        for (double now = 0; now <= 500; now += static_cast<double>(rng() % 90)) c.advanceTo(now);
        c.advanceTo(600);
        std::vector<T> expected;
        for (auto& t : timers)
            if (!t.cleared) expected.push_back(t);
        // Timers were stored in creation order and the comparison looks only at the due time, so
        // stability is what keeps ties in that order.
        std::stable_sort(expected.begin(), expected.end(), [](const T& a, const T& b) { return a.due < b.due; });
        ASSERT_EQ(fired.size(), expected.size());
        for (std::size_t k = 0; k < fired.size(); ++k) {
            EXPECT_EQ(fired[k].first, expected[k].id) << "round " << round;
            EXPECT_DOUBLE_EQ(fired[k].second, expected[k].due);
        }
    }
}
