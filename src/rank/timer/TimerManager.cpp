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

std::map<int, std::vector<IBaseTime*>>& TimerManager::listsFor(int delay) {
    return delay >= LONG_DELAY ? longTimers_ : shortTimers_;
}

bool TimerManager::has(const IBaseTime* timer) const { return serial_.count(timer) != 0; }

void TimerManager::push(IBaseTime* timer) {
    if (!timer || has(timer)) return;
    listsFor(timer->delay())[timer->delay()].push_back(timer);
    serial_[timer] = nextSerial_++;
    ++timerNums_;
}

void TimerManager::del(IBaseTime* timer) {
    if (!timer || !has(timer)) return;
    // The delay may have changed without change(); look everywhere rather than trust it.
    for (auto* lists : {&longTimers_, &shortTimers_}) {
        for (auto it = lists->begin(); it != lists->end();) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), timer), v.end());
            it = v.empty() ? lists->erase(it) : std::next(it);
        }
    }
    serial_.erase(timer);
    --timerNums_;
}

void TimerManager::change(int oldDelay, IBaseTime* timer) {
    if (!timer || !has(timer)) return;
    auto& oldLists = listsFor(oldDelay);
    if (auto it = oldLists.find(oldDelay); it != oldLists.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), timer), v.end());
        if (v.empty()) oldLists.erase(it);
    }
    listsFor(timer->delay())[timer->delay()].push_back(timer);
}

void TimerManager::runList(std::map<int, std::vector<IBaseTime*>>& lists, int elapsed) {
    // Timers may be created, released or re-timed by the events they send: run a snapshot and
    // skip any that is no longer the same registration.
    std::vector<std::pair<IBaseTime*, std::uint64_t>> snapshot;
    for (auto& [delay, v] : lists)
        for (auto* t : v) snapshot.emplace_back(t, serial_[t]);
    std::weak_ptr<char> alive = alive_;
    for (auto& [t, serial] : snapshot) {
        if (alive.expired()) return;  // a timer's event reset the manager
        auto it = serial_.find(t);
        if (it == serial_.end() || it->second != serial) continue;
        t->run(elapsed);
    }
}

void TimerManager::tick() {
    std::weak_ptr<char> alive = alive_;
    const std::int64_t now = RankPlatform::I().nowMs();
    cycle_ += TICK_MS;
    if (cycle_ >= CYCLE) {
        cycle_ = 0;
        const int elapsed = static_cast<int>(now - longStart_);
        longStart_ = now;
        runList(longTimers_, elapsed);
        if (alive.expired()) return;
    }
    const int elapsed = static_cast<int>(now - lastTick_);
    lastTick_ = now;
    runList(shortTimers_, elapsed);
}

}  // namespace rank
