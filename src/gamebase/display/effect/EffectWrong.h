#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace gamebase {

// Shared effect: the cross for a wrong answer.
class EffectWrong : public EffectBase {
public:
    EffectWrong() : EffectBase("b_wrong") {}
};

}  // namespace gamebase
