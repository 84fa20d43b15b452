#pragma once
#include <functional>

#include "gamebase/display/effect/PooledRun.h"

namespace gamebase {

// A one-shot effect, placed by the effect manager or the game. Motions:
// 1 plays the skin once; 2 drops in from above to mid-height, waits 1 s, rises out (3.5 s);
// 3 stays 2 s and fades out in 1 s (then goes back to its pool without calling back).
class EffectBase : public PooledRun {
public:
    using PooledRun::PooledRun;
    void startEffect(int type = 1, std::function<void()> callBack = {});
    void dispose() override;
    void destory() override;

protected:
    void update() override;
    virtual void endEffect();

private:
    int type_ = 1;
};

}  // namespace gamebase
