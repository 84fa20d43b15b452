#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/SlotPool.h"
#include "runtime/Tween.h"

namespace rt {

// Runs the tweens made through rt::Tween (on the current engine, the runtime's). Ticked once per
// frame after the ENTER_FRAME handlers. A tween made during a tick starts counting on the next one.
// When a tween starts (its delay over) it takes over the properties it animates from other running
// tweens of the same target, so two tweens never fight over one value.
class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;
    static TweenEngine* current();
    void makeCurrent();  // a new instance is current only when there was none

    struct Prop {
        float* member;
        float start = 0, end = 0;
    };
    // `key` is what killTweensOf matches (the target or the owner's object).
    TweenHandle add(std::weak_ptr<void> owner, const void* key, std::vector<Prop> props, double seconds, TweenVars vars);
    void tick(double seconds);
    void killTweensOf(const void* key);
    void kill(TweenHandle h);
    void killAll();
    bool active(TweenHandle h) const;
    int count() const;

private:
    struct Run {
        bool started = false;
        std::weak_ptr<void> owner;
        const void* key = nullptr;
        std::vector<Prop> props;
        double duration = 0, elapsed = 0;
        TweenVars vars;
    };
    SlotPool<Run> runs_;  // a tick visits them by slot index
    bool ticking_ = false;
    void release(std::uint32_t index);
    void takeOver(std::uint32_t index);
};

}  // namespace rt
