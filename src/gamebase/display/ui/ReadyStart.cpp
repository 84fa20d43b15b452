/*
 * Runs a countdown clip as a chain: show() starts a scale tween, its completion starts frame
 * playback and the per-frame update(), and update() ends the run through dispose() and the
 * callback.
 */
#include "gamebase/display/ui/ReadyStart.h"

#include "runtime/Tween.h"

namespace gamebase {

void ReadyStart::created() { content_->mouseEnabled = content_->mouseChildren = false; }

void ReadyStart::show(std::function<void()> callback) {
    if (destored_) return;
    pooled_ = false;
    callback_ = std::move(callback);
    content_->gotoAndStop(1);
    content_->scaleX = content_->scaleY = 0;
    rt::TweenVars v;
    v.scaleX = v.scaleY = 1;
    v.ease = rt::Ease::BackInOut;
    v.onComplete = guard([this] { startPlaying(); });
    scaleTween_ = rt::Tween::to(content_, 0.5, v);
}

void ReadyStart::startPlaying() {
    scaleTween_ = {};
    content_->gotoAndPlay(1);
    setUseUpdate(true);
}

void ReadyStart::update() {
    // Ends two frames short of the last: with 60 frames the run closes at frame 58.
    if (content_->currentFrame() < content_->totalFrames() - 2) return;
    // dispose() clears callback_, so it is moved out first; called last, it finds the element
    // already pooled.
    auto cb = std::move(callback_);
    callback_ = nullptr;
    dispose();
    if (cb) cb();
}

void ReadyStart::dispose() {
    setUseUpdate(false);
    if (scaleTween_) rt::Tween::kill(scaleTween_);
    scaleTween_ = {};
    content_->stop();
    callback_ = nullptr;
    if (pooled_ || destored_) return;  // back to the pool once per use
    pooled_ = true;
    UIGameBase::dispose();
}

void ReadyStart::destory() {
    if (destored_) return;
    if (scaleTween_) rt::Tween::kill(scaleTween_);
    content_->stop();
    callback_ = nullptr;
    UIGameBase::destory();
}

}  // namespace gamebase
