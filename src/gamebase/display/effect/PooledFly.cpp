/*
 * Carries a fly through one run. launch() has the pool hold it, grows it in and then runs the
 * subclass's step, which calls endWith(); that tween ends in finish(), which disposes and then
 * calls back.
 */
#include "gamebase/display/effect/PooledFly.h"

#include "gamebase/utils/GameObjectPool.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"

namespace gamebase {

void PooledFly::created() { content_->mouseEnabled = content_->mouseChildren = false; }

void PooledFly::launch(std::optional<rt::Point> at, std::function<void()> callBack, std::function<void()> next) {
    if (destored_) return;
    pooled_ = false;
    GameObjectPool::hold(shared_from_this());
    callBack_ = std::move(callBack);
    rt::Tween::killTweensOf(content_.get());
    content_->alpha = 1;
    content_->scaleX = content_->scaleY = 0;
    if (at) setPosition(*at);
    rt::TweenVars grow;
    grow.scaleX = grow.scaleY = 1;
    grow.onComplete = guard(std::move(next));
    rt::Tween::to(content_, 0.5, grow);
}

void PooledFly::endWith(double seconds, rt::TweenVars vars) {
    vars.onComplete = guard([this] { finish(); });
    rt::Tween::to(content_, seconds, vars);
}

void PooledFly::finish() {
    // Emptied before dispose(), so a callback that launches this fly again does not lose the
    // callback it has just set.
    auto cb = std::move(callBack_);
    callBack_ = nullptr;
    dispose();
    if (cb) cb();
}

void PooledFly::dispose() {
    if (rt::Runtime::exists()) rt::Tween::killTweensOf(content_.get());
    // A fly already handed back is not handed back twice; launch() clears the flag for the next
    // run.
    if (pooled_ || destored_) return;
    pooled_ = true;
    // letGo() may give up the last other reference while UIGameBase::dispose() still needs the
    // object.
    auto keep = shared_from_this();
    GameObjectPool::letGo(this);
    UIGameBase::dispose();
}

void PooledFly::destory() {
    if (destored_) return;
    callBack_ = nullptr;
    UIGameBase::destory();
    GameObjectPool::letGo(this);
}

}  // namespace gamebase
