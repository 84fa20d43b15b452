#include "gamebase/display/effect/FlyBase2.h"

#include "gamebase/utils/GameObjectPool.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"

namespace gamebase {

void FlyBase2::created() { content_->mouseEnabled = content_->mouseChildren = false; }

void FlyBase2::run(rt::Point start, rt::Point end, std::function<void()> callBack) {
    if (destored_) return;
    pooled_ = false;
    GameObjectPool::hold(shared_from_this());
    callBack_ = std::move(callBack);
    rt::Tween::killTweensOf(content_.get());
    content_->alpha = 1;
    content_->scaleX = content_->scaleY = 0;
    setPosition(start);
    rt::TweenVars grow;
    grow.scaleX = grow.scaleY = 1;
    grow.onComplete = guard([this, end] {
        rt::TweenVars travel;
        travel.x = end.x;
        travel.y = end.y;
        travel.onComplete = guard([this] { finish(); });
        rt::Tween::to(content_, 0.5, travel);
    });
    rt::Tween::to(content_, 0.5, grow);
}

void FlyBase2::finish() {
    auto cb = std::move(callBack_);
    callBack_ = nullptr;
    dispose();
    if (cb) cb();
}

void FlyBase2::dispose() {
    if (rt::Runtime::exists()) rt::Tween::killTweensOf(content_.get());
    if (pooled_ || destored_) return;
    pooled_ = true;
    auto keep = shared_from_this();
    GameObjectPool::letGo(this);
    UIGameBase::dispose();
}

void FlyBase2::destory() {
    if (destored_) return;
    callBack_ = nullptr;
    UIGameBase::destory();
    GameObjectPool::letGo(this);
}

}  // namespace gamebase
