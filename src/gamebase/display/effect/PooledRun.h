#pragma once
#include <functional>

#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// What effects and flies share: they take no input, are held by the pool's running set from the
// start of a run until it ends, then go back to their pool once and call the run's callback.
// Released (destory), they leave the running set and never call back.
class PooledRun : public UIGameBase {
public:
    using UIGameBase::UIGameBase;
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    // A run begins: held by the running set, `callBack` kept for its end, earlier tweens killed.
    void beginRun(std::function<void()> callBack);
    // The run ends: back to the pool, then the callback (taken first, so a new run may start in it).
    void finishRun();

private:
    std::function<void()> callBack_;
    bool pooled_ = false;
};

}  // namespace gamebase
