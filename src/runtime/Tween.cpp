/*
 * Turns animation requests into property lists for the current TweenEngine, which stores and runs
 * them; no state is kept here. Starting a tween without an engine logs a line and gives an empty
 * handle, while the kill and query calls just do nothing.
 */
#include "runtime/Tween.h"

#include "runtime/DisplayObject.h"
#include "runtime/Log.h"
#include "runtime/TweenEngine.h"

namespace rt {

namespace {
TweenEngine* engine() {
    TweenEngine* e = TweenEngine::current();
    if (!e) Log::print("tween: no tween engine (no runtime)");
    return e;
}
}  // namespace

TweenHandle Tween::to(const std::shared_ptr<DisplayObject>& target, double seconds, TweenVars vars) {
    if (!target) return {};
    TweenEngine* e = engine();
    if (!e) return {};
    std::vector<TweenEngine::Prop> props;
    auto prop = [&](const std::optional<float>& v, float& member) {
        // Unset values add no property, so other tweens of them are left alone.
        if (v) props.push_back({&member, member, *v});
    };
    prop(vars.x, target->x);
    prop(vars.y, target->y);
    prop(vars.scaleX, target->scaleX);
    prop(vars.scaleY, target->scaleY);
    prop(vars.alpha, target->alpha);
    prop(vars.rotation, target->rotation);
    return e->add(target, target.get(), std::move(props), seconds, std::move(vars));
}

TweenHandle Tween::toValue(std::weak_ptr<void> owner, float* member, float target, double seconds, TweenVars vars) {
    if (!member) return {};
    TweenEngine* e = engine();
    if (!e) return {};
    // The lock gives the address that killTweensOf matches and keeps the object alive while
    // *member is read below.
    auto locked = owner.lock();
    if (!locked) return {};
    return e->add(std::move(owner), locked.get(), {{member, *member, target}}, seconds, std::move(vars));
}

void Tween::killTweensOf(const void* target) {
    if (auto* e = TweenEngine::current()) e->killTweensOf(target);
}

// The cast picks the void overload; without it this would call itself forever.
void Tween::killTweensOf(const DisplayObject* target) { killTweensOf(static_cast<const void*>(target)); }

void Tween::kill(TweenHandle h) {
    if (auto* e = TweenEngine::current()) e->kill(h);
}

bool Tween::active(TweenHandle h) {
    auto* e = TweenEngine::current();
    return e && e->active(h);
}

int Tween::count() {
    auto* e = TweenEngine::current();
    return e ? e->count() : 0;
}

}  // namespace rt
