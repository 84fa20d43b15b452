/*
 * Plays one pooled effect in one of three motions. Motion 1 is ended by update(), which watches
 * the playing frame; motions 2 and 3 are chains of tweens on the content. Motions 1 and 2 close
 * through endEffect(), motion 3 through dispose() directly.
 */
#include "gamebase/display/effect/EffectBase.h"

#include "gamebase/vo/AppVO.h"
#include "runtime/Tween.h"

namespace gamebase {

void EffectBase::startEffect(int type, std::function<void()> callBack) {
    if (destored_) return;
    beginRun(std::move(callBack));
    type_ = type;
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

void EffectBase::update() {
    // A 20-frame skin ends its run on the first tick that finds it at frame 18 or later.
    if (type_ == 1 && content_->currentFrame() >= content_->totalFrames() - 2) endEffect();
}

void EffectBase::endEffect() { finishRun(); }

// finishRun() also lands here, so ticks and playback stop before the object goes back to its pool.
void EffectBase::dispose() {
    setUseUpdate(false);
    content_->stop();
    PooledRun::dispose();
}

void EffectBase::destory() {
    if (destored_) return;
    content_->stop();
    PooledRun::destory();
}

}  // namespace gamebase
