/*
 * Drives BaseTimer and the TimerManager singleton on the fixture's virtual clock, so the expected
 * times are exact and no test waits in real time. A test starts timers, moves the clock with
 * advance(), and reads what watch() logged: the clock time of the ticks and completions. The
 * manager hands time to registered timers in 10 ms steps, while those with a long delay advance
 * only at every tenth step. Timers register on construction and leave on dispose() or destruction.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "RankFixture.h"
#include "rank/timer/BaseTimer.h"
#include "rank/timer/BaseTimerEvent.h"

using namespace rank;

namespace {

class Timers : public ranktest::RankFixture {
protected:
    // Counts a timer's events and remembers when they came.
    struct Log {
        std::vector<double> ticks, completes;
    };
    // The listeners keep a reference to log, so the log has to stay alive for as long as t can
    // still send events.
    void watch(BaseTimer& t, Log& log) {
        t.addEventListener(BaseTimerEvent::TIMER_EVENT_ENTER_FRAME, [this, &log](rt::Event&) { log.ticks.push_back(clock.now()); });
        t.addEventListener(BaseTimerEvent::TIMER_EVENT_COMPLETE, [this, &log](rt::Event&) { log.completes.push_back(clock.now()); });
    }
};

}  // namespace

TEST_F(Timers, ShortTimerAdvancesEveryTick) {
    BaseTimer t(30, 3);
    Log log;
    watch(t, log);
    t.start();
    // 200 ms would leave room for six ticks of 30 ms; the repeat count of 3 ends the timer at 90,
    // with the completion in the same step as the last tick.
    advance(200);
    EXPECT_EQ(log.ticks, (std::vector<double>{30, 60, 90}));
    EXPECT_EQ(log.completes, (std::vector<double>{90}));
    EXPECT_TRUE(t.stopped());
    EXPECT_EQ(t.nowRepeatCount(), 3);
}

TEST_F(Timers, LongTimerAdvancesOnlyEveryTenthTick) {
    BaseTimer t(150);
    Log log;
    watch(t, log);
    t.start();
    advance(650);
    // Runs at 100, 200, ... with the whole time since the previous long cycle; no catch-up.
    EXPECT_EQ(log.ticks, (std::vector<double>{200, 400, 600}));
    EXPECT_TRUE(log.completes.empty());
}

TEST_F(Timers, CatchUpModeKeepsTheRemainder) {
    BaseTimer t(150);
    t.isRepair = true;
    Log log;
    watch(t, log);
    t.start();
    // The surplus over 150 ms is carried on: 200 leaves 50, 300 makes 150 and fires, 400 holds
    // 100, 500 makes 200 and leaves 50, 600 fires again.
    advance(650);
    EXPECT_EQ(log.ticks, (std::vector<double>{200, 300, 500, 600}));
}

TEST_F(Timers, StoppedTimerDoesNotRunAndFullStopDropsAccruedTime) {
    BaseTimer t(50);
    Log log;
    watch(t, log);
    t.start();
    advance(40);
    // stop(false) keeps the 40 ms already accrued, so after the restart only 10 ms more are needed
    // for the 50 ms tick. The plain stop() below clears them.
    t.stop(false);
    EXPECT_EQ(t.accruedTime(), 40);
    advance(100);
    EXPECT_TRUE(log.ticks.empty());
    t.start();
    advance(10);
    EXPECT_EQ(log.ticks.size(), 1u);
    t.stop();
    EXPECT_EQ(t.accruedTime(), 0);
    EXPECT_TRUE(t.lastStopFull());
}

TEST_F(Timers, StartAfterTheCountWasReachedNeedsAReset) {
    BaseTimer t(20, 1);
    Log log;
    watch(t, log);
    t.start();
    advance(30);
    ASSERT_EQ(log.completes.size(), 1u);
    // A plain start() keeps the used-up repeat count, so nothing runs; start(true) clears it and
    // the timer completes a second time.
    t.start();
    advance(30);
    EXPECT_EQ(log.completes.size(), 1u);
    t.start(true);
    advance(30);
    EXPECT_EQ(log.completes.size(), 2u);
}

TEST_F(Timers, RegistrationFollowsDelayResetAndDispose) {
    auto& m = TimerManager::instance();
    // The manager is shared, so counts are compared with what was registered before, not with
    // zero.
    const int before = m.timerNums();
    {
        BaseTimer a(10), b(500);
        EXPECT_EQ(m.timerNums(), before + 2);
        a.dispose();
        EXPECT_EQ(m.timerNums(), before + 1);
        EXPECT_FALSE(m.has(&a));
        // res() registers a disposed timer again, so it can be reused.
        a.res();
        EXPECT_TRUE(m.has(&a));
        m.push(&a);  // at most once
        EXPECT_EQ(m.timerNums(), before + 2);

        // Moving a short timer to a long delay makes it a long one.
        Log log;
        watch(a, log);
        a.setDelay(200);
        a.start();
        advance(110);
        EXPECT_TRUE(log.ticks.empty());
        advance(100);
        EXPECT_EQ(log.ticks.size(), 1u);
    }
    EXPECT_EQ(m.timerNums(), before);  // released timers unregister
}

TEST_F(Timers, SettingTheRepeatCountReachedSendsComplete) {
    BaseTimer t(1000, 5);
    Log log;
    watch(t, log);
    // The timer is never started: the completion comes straight from the setter, when the count
    // reaches the limit of 5.
    t.setNowRepeatCount(4);
    EXPECT_TRUE(log.completes.empty());
    t.setNowRepeatCount(5);
    EXPECT_EQ(log.completes.size(), 1u);
}

TEST_F(Timers, ExDataTravelsWithTheEvents) {
    BaseTimer t(20, 1);
    t.exData = std::string("tag");
    std::string seen;
    t.addEventListener(BaseTimerEvent::TIMER_EVENT_COMPLETE, [&](rt::Event& e) {
        // any_cast needs the exact stored type, which is why the value was wrapped in std::string
        // and not left a character literal.
        seen = std::any_cast<std::string>(static_cast<BaseTimerEvent&>(e).exData);
    });
    t.start();
    advance(30);
    EXPECT_EQ(seen, "tag");
}

TEST_F(Timers, ATimerReleasedByItsOwnEventIsSafe) {
    auto t = std::make_shared<BaseTimer>(20);
    int ticks = 0;
    t->addEventListener(BaseTimerEvent::TIMER_EVENT_ENTER_FRAME, [&](rt::Event&) {
        ++ticks;
        // Drops the last owner while the timer is still dispatching, so the manager's pass must
        // cope with a timer that is gone when the listener returns.
        t.reset();
    });
    t->start();
    advance(100);
    EXPECT_EQ(ticks, 1);
}

TEST_F(Timers, ManagerRunsAgainOnANewClock) {
    BaseTimer t(20);
    Log log;
    watch(t, log);
    t.start();
    advance(30);
    ASSERT_EQ(log.ticks.size(), 1u);
    rt::Clock other;
    rank::RankPlatform::I().bind(other, http);
    TimerManager::instance();  // notices the new clock
    other.advanceTo(40);
    // Only the number of ticks is checked: the log reads the fixture's clock, which stands still
    // while the other one runs.
    EXPECT_EQ(log.ticks.size(), 3u);
    // other is destroyed before t and the fixture, so the platform must point back to the
    // fixture's clock first.
    rank::RankPlatform::I().bind(clock, http);
}

TEST_F(Timers, ManagerStopHoldsEveryTimerAndPlayResumes) {
    BaseTimer t(20);
    Log log;
    watch(t, log);
    t.start();
    auto& m = TimerManager::instance();
    EXPECT_TRUE(m.playing());
    m.stop();
    EXPECT_FALSE(m.playing());
    advance(100);
    EXPECT_TRUE(log.ticks.empty());
    m.play();
    advance(20);
    EXPECT_EQ(log.ticks.size(), 1u);
}

TEST_F(Timers, ACycleRunsByDelayAndChangesMadeInItTakeEffectAsTheyShould) {
    // Registered out of delay order; started at once.
    BaseTimer slow(30), a(10), b(10);
    std::shared_ptr<BaseTimer> late;
    std::vector<std::pair<std::string, double>> log;
    // A std::function, so that the listener can call it again for the late timer. The name is
    // captured by value because the argument may be a temporary.
    std::function<void(BaseTimer&, const std::string&)> note = [&](BaseTimer& t, const std::string& name) {
        t.addEventListener(BaseTimerEvent::TIMER_EVENT_ENTER_FRAME, [&, name](rt::Event&) {
            log.emplace_back(name, clock.now());
            if (name == "a" && !late) {
                slow.setDelay(5);  // re-timed ahead of a: keeps its place in this pass
                late = std::make_shared<BaseTimer>(10);  // registered in the pass: waits for the next
                note(*late, "late");
                late->start();
            }
        });
    };
    note(slow, "slow");
    note(a, "a");
    note(b, "b");
    for (auto* t : {&slow, &a, &b}) t->start();
    // With its first delay of 30 slow could not fire by 20. It fires at 10 because the new delay
    // of 5 already counts when its turn comes in that pass.
    advance(20);
    const std::vector<std::pair<std::string, double>> want{
        {"a", 10}, {"b", 10}, {"slow", 10},                // ascending delay; slow at its old place
        {"slow", 20}, {"a", 20}, {"b", 20}, {"late", 20},  // slow now first; late from the next pass
    };
    EXPECT_EQ(log, want);
}
