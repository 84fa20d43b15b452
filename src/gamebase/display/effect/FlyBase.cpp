#include "gamebase/display/effect/FlyBase.h"

#include "gamebase/utils/GameObjectPool.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"

namespace gamebase {

void FlyBase::created() { content_->mouseEnabled = content_->mouseChildren = false; }

void FlyBase::run(std::optional<rt::Point> position, float upY, std::function<void()> callBack) {
    if (destored_) return;
    pooled_ = false;
    GameObjectPool::hold(shared_from_this());
    callBack_ = std::move(callBack);
    rt::Tween::killTweensOf(content_.get());
    content_->alpha = 1;
    content_->scaleX = content_->scaleY = 0;
    if (position) setPosition(*position);
    rt::TweenVars grow;
    grow.scaleX = grow.scaleY = 1;
    grow.onComplete = guard([this, upY] {
        rt::TweenVars rise;
        rise.alpha = 0;
        rise.y = content_->y - upY;
        rise.onComplete = guard([this] { finish(); });
        rt::Tween::to(content_, 2, rise);
    });
    rt::Tween::to(content_, 0.5, grow);
}

void FlyBase::finish() {
    auto cb = std::move(callBack_);
    callBack_ = nullptr;
    dispose();
    if (cb) cb();
}

void FlyBase::dispose() {
    if (rt::Runtime::exists()) rt::Tween::killTweensOf(content_.get());
    if (pooled_ || destored_) return;
    pooled_ = true;
    auto keep = shared_from_this();
    GameObjectPool::letGo(this);
    UIGameBase::dispose();
}

void FlyBase::destory() {
    if (destored_) return;
    callBack_ = nullptr;
    UIGameBase::destory();
    GameObjectPool::letGo(this);
}

}  // namespace gamebase
