#pragma once
#include <functional>
#include <optional>

#include "gamebase/display/effect/PooledFly.h"

namespace gamebase {

// Grows in (0.5 s) at a position, then rises by upY while fading out (2 s); then back to its
// pool and the callback.
class FlyBase : public PooledFly {
public:
    using PooledFly::PooledFly;
    void run(std::optional<rt::Point> position = {}, float upY = 100, std::function<void()> callBack = {});
};

}  // namespace gamebase
