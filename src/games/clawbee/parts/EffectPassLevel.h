#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace clawbee {

// The level-passed banner, dropped in from above the screen and lifted away again.
class EffectPassLevel : public gamebase::EffectBase {
public:
    EffectPassLevel() : EffectBase("clawbee.effect_pass_level") {}
};

}  // namespace clawbee
