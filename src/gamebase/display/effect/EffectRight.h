#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace gamebase {

// Shared effect: the tick for a right answer.
class EffectRight : public EffectBase {
public:
    EffectRight() : EffectBase("b_right") {}
};

}  // namespace gamebase
