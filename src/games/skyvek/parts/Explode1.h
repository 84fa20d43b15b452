#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace skyvek {

// The explosion of an enemy or the boss bursting, played once through.
class Explode1 : public gamebase::EffectBase {
public:
    Explode1() : EffectBase("skyvek.explode1") {}
};

}  // namespace skyvek
