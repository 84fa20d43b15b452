#include "runtime/TweenEngine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "runtime/Log.h"

namespace rt {

namespace {
TweenEngine* g_current = nullptr;

void safeCall(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& ex) {
        Log::print(std::string("tween ") + what + " failed: " + ex.what());
    } catch (...) {
        Log::print(std::string("tween ") + what + " failed");
    }
}
}  // namespace

TweenEngine::TweenEngine() {
    if (!g_current) g_current = this;  // the runtime makes its own current explicitly
}

void TweenEngine::makeCurrent() { g_current = this; }

TweenEngine::~TweenEngine() {
    if (g_current == this) g_current = nullptr;
}

TweenEngine* TweenEngine::current() { return g_current; }

TweenHandle TweenEngine::add(std::weak_ptr<void> owner, const void* key, std::vector<Prop> props, double seconds,
                             TweenVars vars) {
    if (owner.expired()) return {};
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
    s.started = false;
    s.owner = std::move(owner);
    s.key = key;
    s.props = std::move(props);
    s.duration = std::max(0.0, seconds);
    s.elapsed = 0;
    s.seq = ++seq_;
    s.vars = std::move(vars);
    s.vars.delay = std::max(0.0, s.vars.delay);
    return {index, s.generation};
}

bool TweenEngine::active(TweenHandle h) const {
    return h.generation != 0 && h.index < slots_.size() && slots_[h.index].generation == h.generation &&
           slots_[h.index].live;
}

int TweenEngine::count() const {
    return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.live; }));
}

void TweenEngine::release(std::uint32_t index) {
    Slot& s = slots_[index];
    if (!s.live) return;
    s.live = false;
    // Callbacks may hold the last reference to objects whose destructors make or kill tweens:
    // they are destroyed after the slot is consistent.
    TweenVars dead = std::move(s.vars);
    s.vars = {};
    s.owner.reset();
    s.props.clear();
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
}

void TweenEngine::kill(TweenHandle h) {
    if (active(h)) release(h.index);
}

void TweenEngine::killTweensOf(const void* key) {
    if (!key) return;
    for (std::uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].live && slots_[i].key == key) release(i);
}

void TweenEngine::killAll() {
    for (std::uint32_t i = 0; i < slots_.size(); ++i) release(i);
}

void TweenEngine::takeOver(std::uint32_t index) {
    // Copies: a release below may run destructors that make tweens and move the slots.
    const void* key = slots_[index].key;
    std::vector<float*> mine;
    for (auto& p : slots_[index].props) mine.push_back(p.member);
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (i == index || !slots_[i].live || !slots_[i].started || slots_[i].key != key) continue;
        auto& props = slots_[i].props;
        std::erase_if(props, [&](const Prop& p) { return std::find(mine.begin(), mine.end(), p.member) != mine.end(); });
        if (props.empty()) release(i);
    }
}

void TweenEngine::tick(double seconds) {
    if (ticking_) return;
    ticking_ = true;
    std::uint64_t limit = seq_;
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].live || slots_[i].seq > limit) continue;  // newer ones wait a tick
        std::shared_ptr<void> hold = slots_[i].owner.lock();
        if (!hold) {  // target released: the tween ends without a word
            release(i);
            continue;
        }
        const std::uint32_t generation = slots_[i].generation;
        {
            Slot& s = slots_[i];
            s.elapsed += seconds;
            if (s.elapsed < s.vars.delay) continue;
            if (!s.started) {
                s.started = true;
                for (auto& p : s.props) p.start = *p.member;
                takeOver(i);
            }
        }
        if (slots_[i].generation != generation) continue;  // ended by a destructor the take-over ran
        {
            Slot& s = slots_[i];  // again: releases made by the take-over may have moved the slots
            double run = s.elapsed - s.vars.delay;
            float t = s.duration <= 0 ? 1.0f : static_cast<float>(std::min(1.0, run / s.duration));
            float k = t >= 1 ? 1.0f : easeValue(s.vars.ease, t);
            for (auto& p : s.props) *p.member = p.start + (p.end - p.start) * k;
            if (t >= 1) {
                // Done: free the slot first, so onComplete may start a new tween on the same target.
                auto onUpdate = std::move(s.vars.onUpdate);
                auto onComplete = std::move(s.vars.onComplete);
                release(i);
                safeCall(onUpdate, "update");
                safeCall(onComplete, "completion");
                continue;
            }
        }
        // Copy: the callback may kill this tween, which drops its functions.
        auto onUpdate = slots_[i].vars.onUpdate;
        safeCall(onUpdate, "update");
    }
    ticking_ = false;
}

}  // namespace rt
