#pragma once
#include <functional>
#include <optional>

#include "gamebase/display/effect/PooledRun.h"
#include "runtime/Tween.h"

namespace gamebase {

// What both flies share beyond a pooled run: they grow in from scale 0 (0.5 s) and, after a
// motion of their own, go back to their pool and call the callback.
class PooledFly : public PooledRun {
public:
    using PooledRun::PooledRun;

protected:
    // Starts a run: opaque, scale 0, placed at `at` (if given), growing to scale 1; then `next`
    // (while the fly lives), which starts the closing motion with endWith().
    void launch(std::optional<rt::Point> at, std::function<void()> callBack, std::function<void()> next);
    // The closing motion: `vars` over `seconds`, then back to the pool and the callback.
    void endWith(double seconds, rt::TweenVars vars);
};

}  // namespace gamebase
