/*
 * Keeps an effect or fly held for the length of one run. beginRun() and dispose() are a pair
 * around the pool's running set, and pooled_ makes the return happen once per run.
 */
#include "gamebase/display/effect/PooledRun.h"

#include "gamebase/utils/GameObjectPool.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"

namespace gamebase {

void PooledRun::created() { content_->mouseEnabled = content_->mouseChildren = false; }

void PooledRun::beginRun(std::function<void()> callBack) {
    pooled_ = false;
    GameObjectPool::hold(shared_from_this());
    callBack_ = std::move(callBack);
    rt::Tween::killTweensOf(content_.get());
}

void PooledRun::finishRun() {
    auto cb = std::move(callBack_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    callBack_ = nullptr;
    dispose();
    if (cb) cb();
}

void PooledRun::dispose() {
    if (rt::Runtime::exists()) rt::Tween::killTweensOf(content_.get());
    if (pooled_ || destored_) return;
    pooled_ = true;
    // Keeps this object alive past letGo(), since the base dispose() still has to run on it.
    auto keep = shared_from_this();
    GameObjectPool::letGo(this);
    UIGameBase::dispose();
}

void PooledRun::destory() {
    if (destored_) return;
    callBack_ = nullptr;
    UIGameBase::destory();
    GameObjectPool::letGo(this);
}

}  // namespace gamebase
