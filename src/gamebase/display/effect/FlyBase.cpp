/*
 * Adds a rise to PooledFly's launch; the target is worked out after growing in, so y 300 with upY
 * 100 ends at 200.
 */
#include "gamebase/display/effect/FlyBase.h"

#include "runtime/Tween.h"

namespace gamebase {

void FlyBase::run(std::optional<rt::Point> position, float upY, std::function<void()> callBack) {
    launch(position, std::move(callBack), [this, upY] {
        rt::TweenVars rise;
        rise.alpha = 0;
        rise.y = content_->y - upY;
        endWith(2, rise);
    });
}

}  // namespace gamebase
