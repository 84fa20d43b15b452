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
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.live = true;
    s.due = now_ + std::max(0.0, ms);
    s.period = period;
    s.seq = ++seq_;
    s.fn = std::move(fn);
    return {index, s.generation};
}

TimerHandle Clock::setTimeout(double ms, std::function<void()> fn) { return add(ms, 0, std::move(fn)); }

TimerHandle Clock::setInterval(double ms, std::function<void()> fn) {
    ms = std::max(1.0, ms);
    return add(ms, ms, std::move(fn));
}

bool Clock::active(TimerHandle h) const {
    return h.generation != 0 && h.index < slots_.size() && slots_[h.index].generation == h.generation &&
           slots_[h.index].live;
}

void Clock::clear(TimerHandle h) {
    if (!active(h)) return;
    Slot& s = slots_[h.index];
    s.live = false;
    // A running callback was moved out first, so this never destroys it mid-call. The captures die
    // last: their destructors may add timers, which may move the slots.
    std::function<void()> dead = std::move(s.fn);
    s.fn = nullptr;
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(h.index);
}

double Clock::nextDue() const {
    double best = std::numeric_limits<double>::infinity();
    for (auto& s : slots_)
        if (s.live) best = std::min(best, s.due);
    return best;
}

void Clock::advanceTo(double t) {
    if (runLimit_ != UINT64_MAX) {  // called from inside a timer: only time moves
        now_ = std::max(now_, t);
        return;
    }
    runLimit_ = seq_;
    for (;;) {
        // The earliest due timer, ties by creation.
        std::uint32_t pick = UINT32_MAX;
        for (std::uint32_t i = 0; i < slots_.size(); ++i) {
            const Slot& s = slots_[i];
            if (!s.live || s.seq > runLimit_ || s.due > t) continue;
            if (pick == UINT32_MAX || s.due < slots_[pick].due ||
                (s.due == slots_[pick].due && s.seq < slots_[pick].seq))
                pick = i;
        }
        if (pick == UINT32_MAX) break;
        Slot& s = slots_[pick];
        now_ = std::max(now_, s.due);
        TimerHandle h{pick, s.generation};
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
        if (repeat && active(h)) slots_[h.index].fn = std::move(fn);
    }
    runLimit_ = UINT64_MAX;
    now_ = std::max(now_, t);
}

}  // namespace rt
