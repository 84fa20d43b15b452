#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace zoomra {

// A whoosh around a car that speeds up, played once.
class EffectAccelerate : public gamebase::EffectBase {
public:
    EffectAccelerate() : EffectBase("zoomra.effect_accelerate") {}
};

}  // namespace zoomra
