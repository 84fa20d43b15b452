/*
 * Adds the trip to PooledFly's launch; end is captured by value because the step runs only after
 * the fly has grown in.
 */
#include "gamebase/display/effect/FlyBase2.h"

#include "runtime/Tween.h"

namespace gamebase {

void FlyBase2::run(rt::Point start, rt::Point end, std::function<void()> callBack) {
    launch(start, std::move(callBack), [this, end] {
        rt::TweenVars travel;
        travel.x = end.x;
        travel.y = end.y;
        endWith(0.5, travel);
    });
}

}  // namespace gamebase
