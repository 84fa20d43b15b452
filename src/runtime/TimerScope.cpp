// TimerScope (declared with Clock): timers that end with their owner.
#include <algorithm>

#include "runtime/Clock.h"
#include "runtime/Log.h"

namespace rt {

TimerScope::TimerScope() {
    if (Clock* c = Clock::current()) {
        clock_ = c;
        alive_ = c->lifetime();
    }
}

TimerScope::TimerScope(Clock& clock) : clock_(&clock), alive_(clock.lifetime()) {}

Clock* TimerScope::live() {
    // A scope made before any clock binds on first use; one whose clock has gone stays unbound, so
    // its old handles can never touch another clock's timers.
    if (!clock_) {
        if (Clock* c = Clock::current()) {
            clock_ = c;
            alive_ = c->lifetime();
        }
    }
    return clock_ && !alive_.expired() ? clock_ : nullptr;
}

TimerHandle TimerScope::setTimeout(double ms, std::function<void()> fn) {
    Clock* c = live();
    if (!c) {
        Log::print("timer: no clock to run on");
        return {};
    }
    std::erase_if(handles_, [&](TimerHandle h) { return !c->active(h); });
    TimerHandle h = c->setTimeout(ms, std::move(fn));
    if (h) handles_.push_back(h);
    return h;
}

TimerHandle TimerScope::setInterval(double ms, std::function<void()> fn) {
    Clock* c = live();
    if (!c) {
        Log::print("timer: no clock to run on");
        return {};
    }
    std::erase_if(handles_, [&](TimerHandle h) { return !c->active(h); });
    TimerHandle h = c->setInterval(ms, std::move(fn));
    if (h) handles_.push_back(h);
    return h;
}

void TimerScope::clear(TimerHandle h) {
    if (Clock* c = live()) c->clear(h);
    std::erase_if(handles_, [&](TimerHandle x) { return x.index == h.index && x.generation == h.generation; });
}

void TimerScope::clearAll() {
    // Taken out first: a cleared callback's captures may schedule on this scope as they go.
    std::vector<TimerHandle> handles;
    handles.swap(handles_);
    if (Clock* c = live())
        for (auto h : handles) c->clear(h);
}

}  // namespace rt
