/*
 * Carries both halves of a fly as tweens on the content: launch() grows it in and hands over to
 * `next`, and endWith() closes the run through finishRun().
 */
#include "gamebase/display/effect/PooledFly.h"

namespace gamebase {

void PooledFly::launch(std::optional<rt::Point> at, std::function<void()> callBack, std::function<void()> next) {
    if (destored_) return;
    beginRun(std::move(callBack));
    content_->alpha = 1;
    content_->scaleX = content_->scaleY = 0;
    if (at) setPosition(*at);
    rt::TweenVars grow;
    grow.scaleX = grow.scaleY = 1;
    grow.onComplete = guard(std::move(next));
    rt::Tween::to(content_, 0.5, grow);
}

void PooledFly::endWith(double seconds, rt::TweenVars vars) {
    // Replaces an onComplete the caller may have put in `vars`.
    vars.onComplete = guard([this] { finishRun(); });
    rt::Tween::to(content_, seconds, vars);
}

}  // namespace gamebase
