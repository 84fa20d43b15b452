#include "rank/timer/TimerManager.h"

#include <algorithm>

#include "rank/protocol/RankPlatform.h"
#include "rank/timer/IBaseTime.h"

namespace rank {

namespace {
// Never destroyed at exit: timers in other singletons unregister from it in their destructors.
std::unique_ptr<TimerManager>& slot() {
    static auto* inst = new std::unique_ptr<TimerManager>();
    return *inst;
}
}  // namespace

TimerManager& TimerManager::instance() {
    auto& inst = slot();
    if (!inst) inst.reset(new TimerManager());
    inst->follow();
    return *inst;
}

TimerManager* TimerManager::peek() { return slot().get(); }

void TimerManager::reset() { slot().reset(); }

TimerManager::TimerManager() { play(); }

TimerManager::~TimerManager() { stop(); }

void TimerManager::follow() {
    if (!wantPlaying_) return;
    if (armedBinding_ == RankPlatform::I().binding() && platform_) return;
    platform_ = {};  // belonged to a clock that is gone (or there was none)
    play();
}

void TimerManager::play() {
    wantPlaying_ = true;
    auto& platform = RankPlatform::I();
    const auto binding = platform.binding();
    auto* clock = platform.clock();
    if (!clock) return;  // armed by follow() once there is a clock
    if (platform_ && armedBinding_ == binding && clock->active(platform_)) return;
    armedBinding_ = binding;
    cycle_ = 0;
    longStart_ = lastTick_ = platform.nowMs();
    std::weak_ptr<char> alive = alive_;
    // A clock we were moved away from may still be alive and keep calling: those calls are ignored.
    platform_ = clock->setInterval(TICK_MS, [this, alive, binding] {
        if (!alive.expired() && binding == armedBinding_) tick();
    });
}

void TimerManager::stop() {
    wantPlaying_ = false;
    auto& platform = RankPlatform::I();
    if (platform_ && armedBinding_ == platform.binding())
        if (auto* clock = platform.clock()) clock->clear(platform_);
    platform_ = {};
}

bool TimerManager::playing() {
    auto& platform = RankPlatform::I();
    if (!platform_ || armedBinding_ != platform.binding()) return false;
    auto* clock = platform.clock();
    return clock && clock->active(platform_);
}

bool TimerManager::has(const IBaseTime* timer) const { return ids_.count(timer) != 0; }

void TimerManager::push(IBaseTime* timer) {
    if (!timer || has(timer)) return;
    // Higher priority runs first: the shortest delay is the highest.
    ids_[timer] = timers_.add(Registration{timer, timer->delay()}, -timer->delay());
    ++timerNums_;
}

void TimerManager::del(IBaseTime* timer) {
    if (!timer) return;
    auto it = ids_.find(timer);
    if (it == ids_.end()) return;
    const auto id = it->second;
    ids_.erase(it);
    timers_.remove(id);
    --timerNums_;
}

void TimerManager::change(int oldDelay, IBaseTime* timer) {
    (void)oldDelay;  // the registration knows the delay it was filed under
    if (!timer) return;
    auto it = ids_.find(timer);
    if (it == ids_.end()) return;
    timers_.refile(it->second, -timer->delay(), Registration{timer, timer->delay()});
}

void TimerManager::runList(bool longOnes, int elapsed) {
    timers_.dispatch([&](Registration& r) {
        if ((r.delay >= LONG_DELAY) == longOnes) r.timer->run(elapsed);
    });
}

void TimerManager::tick() {
    std::weak_ptr<char> alive = alive_;
    const std::int64_t now = RankPlatform::I().nowMs();
    cycle_ += TICK_MS;
    if (cycle_ >= CYCLE) {
        cycle_ = 0;
        const int elapsed = static_cast<int>(now - longStart_);
        longStart_ = now;
        runList(true, elapsed);
        if (alive.expired()) return;
    }
    const int elapsed = static_cast<int>(now - lastTick_);
    lastTick_ = now;
    runList(false, elapsed);
}

}  // namespace rank
