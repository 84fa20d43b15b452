#pragma once
#include <functional>

#include "gamebase/display/effect/PooledFly.h"

namespace gamebase {

// Grows in (0.5 s) at start, then travels to end (0.5 s), fully opaque; then back to its pool and
// the callback.
class FlyBase2 : public PooledFly {
public:
    using PooledFly::PooledFly;
    void run(rt::Point start, rt::Point end, std::function<void()> callBack = {});
};

}  // namespace gamebase
