#include "runtime/Clock.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "runtime/Log.h"

namespace rt {

namespace {
Clock* g_current = nullptr;
}

Clock::Clock() : alive_(std::make_shared<int>(0)) {
    if (!g_current) g_current = this;  // the runtime makes its own current explicitly
}

void Clock::makeCurrent() { g_current = this; }

Clock::~Clock() {
    if (g_current == this) g_current = nullptr;
}

Clock* Clock::current() { return g_current; }

TimerHandle Clock::add(double ms, double period, std::function<void()> fn) {
    if (!fn) return {};
    auto ref = timers_.acquire(Timer{now_ + std::max(0.0, ms), period, std::move(fn)});
    return {ref.index, ref.generation};
}

TimerHandle Clock::setTimeout(double ms, std::function<void()> fn) { return add(ms, 0, std::move(fn)); }

TimerHandle Clock::setInterval(double ms, std::function<void()> fn) {
    ms = std::max(1.0, ms);
    return add(ms, ms, std::move(fn));
}

bool Clock::active(TimerHandle h) const { return timers_.live(h.index, h.generation); }

void Clock::clear(TimerHandle h) {
    // A running callback was moved out first, so this never destroys it mid-call. The captures die
    // after the pool is consistent: their destructors may add timers, which may move the slots.
    timers_.release(h.index, h.generation);
}

double Clock::nextDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (std::uint32_t i = 0; i < timers_.capacity(); ++i)
        if (timers_.liveAt(i)) best = std::min(best, timers_.at(i).due);
    return best;
}

void Clock::advanceTo(double t) {
    if (runLimit_ != UINT64_MAX) {  // called from inside a timer: only time moves
        now_ = std::max(now_, t);
        return;
    }
    runLimit_ = timers_.lastSerial();
    for (;;) {
        // The earliest due timer, ties by creation.
        std::uint32_t pick = UINT32_MAX;
        for (std::uint32_t i = 0; i < timers_.capacity(); ++i) {
            if (!timers_.liveAt(i) || timers_.serialAt(i) > runLimit_ || timers_.at(i).due > t) continue;
            if (pick == UINT32_MAX || timers_.at(i).due < timers_.at(pick).due ||
                (timers_.at(i).due == timers_.at(pick).due && timers_.serialAt(i) < timers_.serialAt(pick)))
                pick = i;
        }
        if (pick == UINT32_MAX) break;
        Timer& s = timers_.at(pick);
        now_ = std::max(now_, s.due);
        TimerHandle h{pick, timers_.generationAt(pick)};
        std::function<void()> fn = std::move(s.fn);
        bool repeat = s.period > 0;
        if (repeat) {
            s.due += s.period;
        } else {
            clear(h);
        }
        try {
            fn();
        } catch (const std::exception& ex) {
            Log::print(std::string("timer failed: ") + ex.what());
        } catch (...) {
            Log::print("timer failed");
        }
        // The slot may have moved (timers added) or been cleared inside the call.
        if (repeat && active(h)) timers_.at(h.index).fn = std::move(fn);
    }
    runLimit_ = UINT64_MAX;
    now_ = std::max(now_, t);
}

}  // namespace rt
