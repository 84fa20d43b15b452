/*
 * Chains two tweens, a growth from scale 0 and then a rise, and hides at the end; created stores
 * origin_, from which each show starts.
 */
#include "games/oraku/parts/TimeEffect.h"

#include "runtime/Tween.h"

namespace oraku {

void TimeEffect::created() {
    origin_ = position();
    content_->mouseEnabled = content_->mouseChildren = false;
    hide();
}

void TimeEffect::show() {
    // A show may come while the last is still running, whose tweens would otherwise move or hide
    // the new one.
    rt::Tween::killTweensOf(content_.get());
    setVisible(true);
    setPosition(origin_);
    setScale(0);
    rt::TweenVars grow;
    grow.scaleX = 1;
    grow.scaleY = 1;
    grow.onComplete = guard([this] {
        rt::TweenVars rise;
        rise.y = origin_.y - RISE_Y;
        rise.onComplete = guard([this] { hide(); });
        rt::Tween::to(content_, RISE_S, rise);
    });
    rt::Tween::to(content_, GROW_S, grow);
}

void TimeEffect::hide() {
    rt::Tween::killTweensOf(content_.get());
    setVisible(false);
}

}  // namespace oraku
