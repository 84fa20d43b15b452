#pragma once
#include <functional>

#include "core/Single.h"

namespace core {

// The one way to anything a child must not reach alone (a link out of the app, a new leaderboard
// account, the parents' corner). The shell sets `ask` at start to its grown-up check, which calls
// `passed` only when a grown-up answered; the shell-side libraries call request(). Without a check
// set up, nothing is let through.
class GrownUpCheck : public Single<GrownUpCheck> {
public:
    std::function<void(std::function<void()> passed)> ask;
    void request(std::function<void()> passed);
};

}  // namespace core
