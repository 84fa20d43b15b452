#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace gamebase {

// Shared effect: a burst of stars.
class EffectStar : public EffectBase {
public:
    EffectStar() : EffectBase("b_star") {}
};

}  // namespace gamebase
