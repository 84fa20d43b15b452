/*
 * Takes an effect through one run, from the pool's hold back to the pool. startEffect() picks the
 * motion; types 1 and 2 finish in endEffect(), which disposes and then calls back, while type 3
 * goes straight to dispose(). pooled_ is cleared at the start and set on return, so one run hands
 * the object back once.
 */
#include "gamebase/display/effect/EffectBase.h"

#include "gamebase/vo/AppVO.h"
#include "gamebase/utils/GameObjectPool.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"

namespace gamebase {

void EffectBase::created() { content_->mouseEnabled = content_->mouseChildren = false; }

void EffectBase::startEffect(int type, std::function<void()> callBack) {
    if (destored_) return;
    pooled_ = false;
    GameObjectPool::hold(shared_from_this());
    type_ = type;
    callBack_ = std::move(callBack);
    // An object that is started again may still have a tween from its last run, which would pull
    // against the new motion.
    rt::Tween::killTweensOf(content_.get());
    if (type == 1) {
        content_->gotoAndPlay(1);
        setUseUpdate(true);
    } else if (type == 2) {
        content_->y = -100;
        rt::TweenVars in;
        in.y = static_cast<float>(AppVO::STAGE_HEIGHT) / 2;
        in.ease = rt::Ease::CircOut;
        in.onComplete = guard([this] {
            rt::TweenVars out;
            out.y = -100;
            out.delay = 1;
            out.ease = rt::Ease::CircOut;
            out.onComplete = guard([this] { endEffect(); });
            rt::Tween::to(content_, 2, out);
        });
        rt::Tween::to(content_, 0.5, in);
    } else if (type == 3) {
        content_->alpha = 1;
        rt::TweenVars fade;
        fade.alpha = 0;
        fade.delay = 2;
        fade.onComplete = guard([this] { dispose(); });
        rt::Tween::to(content_, 1, fade);
    }
}

// Type 1 ends two frames before the last: a skin of 30 frames is done once frame 28 is reached.
void EffectBase::update() {
    if (type_ == 1 && content_->currentFrame() >= content_->totalFrames() - 2) endEffect();
}

// The callback is taken out first and called last, so it may start this same object again without
// the new callback being cleared.
void EffectBase::endEffect() {
    auto cb = std::move(callBack_);
    callBack_ = nullptr;
    dispose();
    if (cb) cb();
}

void EffectBase::dispose() {
    setUseUpdate(false);
    content_->stop();
    if (rt::Runtime::exists()) rt::Tween::killTweensOf(content_.get());
    if (pooled_ || destored_) return;
    pooled_ = true;
    // Keeps the object alive for UIGameBase::dispose(), even if letGo() gives up the last other
    // reference.
    auto keep = shared_from_this();
    GameObjectPool::letGo(this);
    UIGameBase::dispose();
}

void EffectBase::destory() {
    if (destored_) return;
    content_->stop();
    callBack_ = nullptr;
    UIGameBase::destory();
    GameObjectPool::letGo(this);
}

}  // namespace gamebase
