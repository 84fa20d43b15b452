#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "runtime/Ease.h"

namespace rt {

class DisplayObject;

struct TweenHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

struct TweenVars {
    std::optional<float> x, y, scaleX, scaleY, alpha, rotation;
    double delay = 0;  // seconds
    Ease ease = Ease::QuadOut;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

// Timed property animation driven by the frame tick, durations in seconds. Tweens hold their target
// weakly: a released target ends its tweens silently. Start values are read when the delay ends.
class Tween {
public:
    static TweenHandle to(const std::shared_ptr<DisplayObject>& target, double seconds, TweenVars vars);
    // Any float member of an object kept alive by `owner`.
    static TweenHandle toValue(std::weak_ptr<void> owner, float* member, float target, double seconds, TweenVars vars);
    static void killTweensOf(const void* target);  // the owner given to toValue; no completion calls
    static void killTweensOf(const DisplayObject* target);  // tweens made by `to` on it
    static void kill(TweenHandle h);
    static bool active(TweenHandle h);
    static int count();  // live tweens
};

}  // namespace rt
