#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/SlotPool.h"

namespace rt {

// Generation-checked handle: a stale handle (timer fired or cleared) is simply inactive.
struct TimerHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

// Milliseconds since start, and one-shot and repeating timers. Real time in the window, virtual
// time headless: the runtime advances it by exactly 1000/24 ms per frame. Due timers run in order of
// due time, ties in order of creation; a timer added while timers run waits for its own due time.
class Clock {
public:
    Clock();
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    // The clock TimerScopes made without one use (the runtime's).
    static Clock* current();
    void makeCurrent();  // a new instance is current only when there was none
    std::weak_ptr<void> lifetime() const { return alive_; }  // expires with the clock

    double now() const { return now_; }
    int getTimer() const { return static_cast<int>(now_); }

    TimerHandle setTimeout(double ms, std::function<void()> fn);
    TimerHandle setInterval(double ms, std::function<void()> fn);  // ms below 1 counts as 1
    void clear(TimerHandle h);
    bool active(TimerHandle h) const;

    // Moves time forward to t, running due timers at their due times.
    void advanceTo(double t);
    double nextDue() const;  // +inf when nothing is pending

private:
    struct Timer {
        double due = 0, period = 0;  // period 0: one-shot
        std::function<void()> fn;    // empty while it runs
    };
    SlotPool<Timer> timers_;  // ties of due time go by the slots' serials (order of creation)
    double now_ = 0;
    std::uint64_t runLimit_ = UINT64_MAX;  // while timers run: newer timers wait for the next advance
    std::shared_ptr<int> alive_;
    TimerHandle add(double ms, double period, std::function<void()> fn);
};

// Owns timers: clears them all on destruction. Put one in any object whose delayed calls touch it.
class TimerScope {
public:
    TimerScope();  // on Clock::current(), or the first clock there is when it is first used
    explicit TimerScope(Clock& clock);
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;
    ~TimerScope() { clearAll(); }
    TimerHandle setTimeout(double ms, std::function<void()> fn);
    TimerHandle setInterval(double ms, std::function<void()> fn);
    void clear(TimerHandle h);
    void clearAll();

private:
    Clock* clock_ = nullptr;
    std::weak_ptr<void> alive_;
    std::vector<TimerHandle> handles_;
    Clock* live();
};

}  // namespace rt
