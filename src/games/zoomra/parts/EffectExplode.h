#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace zoomra {

// The bump of a crash over a wrecked car, played once.
class EffectExplode : public gamebase::EffectBase {
public:
    EffectExplode() : EffectBase("zoomra.effect_explode") {}
};

}  // namespace zoomra
