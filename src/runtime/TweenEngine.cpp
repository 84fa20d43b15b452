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
    Run r;
    r.owner = std::move(owner);
    r.key = key;
    r.props = std::move(props);
    r.duration = std::max(0.0, seconds);
    r.vars = std::move(vars);
    r.vars.delay = std::max(0.0, r.vars.delay);
    auto ref = runs_.acquire(std::move(r));
    return {ref.index, ref.generation};
}

bool TweenEngine::active(TweenHandle h) const { return runs_.live(h.index, h.generation); }

int TweenEngine::count() const { return static_cast<int>(runs_.size()); }

void TweenEngine::release(std::uint32_t index) {
    // Callbacks may hold the last reference to objects whose destructors make or kill tweens: the
    // pool destroys them after the slot is consistent.
    runs_.releaseAt(index);
}

void TweenEngine::kill(TweenHandle h) { runs_.release(h.index, h.generation); }

void TweenEngine::killTweensOf(const void* key) {
    if (!key) return;
    for (std::uint32_t i = 0; i < runs_.capacity(); ++i)
        if (runs_.liveAt(i) && runs_.at(i).key == key) release(i);
}

void TweenEngine::killAll() {
    for (std::uint32_t i = 0; i < runs_.capacity(); ++i) release(i);
}

void TweenEngine::takeOver(std::uint32_t index) {
    // Copies: a release below may run destructors that make tweens and move the slots.
    const void* key = runs_.at(index).key;
    std::vector<float*> mine;
    for (auto& p : runs_.at(index).props) mine.push_back(p.member);
    for (std::uint32_t i = 0; i < runs_.capacity(); ++i) {
        if (i == index || !runs_.liveAt(i) || !runs_.at(i).started || runs_.at(i).key != key) continue;
        auto& props = runs_.at(i).props;
        std::erase_if(props, [&](const Prop& p) { return std::find(mine.begin(), mine.end(), p.member) != mine.end(); });
        if (props.empty()) release(i);
    }
}

void TweenEngine::tick(double seconds) {
    if (ticking_) return;
    ticking_ = true;
    const std::uint64_t limit = runs_.lastSerial();
    for (std::uint32_t i = 0; i < runs_.capacity(); ++i) {
        if (!runs_.liveAt(i) || runs_.serialAt(i) > limit) continue;  // newer ones wait a tick
        std::shared_ptr<void> hold = runs_.at(i).owner.lock();
        if (!hold) {  // target released: the tween ends without a word
            release(i);
            continue;
        }
        const std::uint32_t generation = runs_.generationAt(i);
        {
            Run& s = runs_.at(i);
            s.elapsed += seconds;
            if (s.elapsed < s.vars.delay) continue;
            if (!s.started) {
                s.started = true;
                for (auto& p : s.props) p.start = *p.member;
                takeOver(i);
            }
        }
        if (runs_.generationAt(i) != generation) continue;  // ended by a destructor the take-over ran
        {
            Run& s = runs_.at(i);  // again: releases made by the take-over may have moved the slots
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
        auto onUpdate = runs_.at(i).vars.onUpdate;
        safeCall(onUpdate, "update");
    }
    ticking_ = false;
}

}  // namespace rt
