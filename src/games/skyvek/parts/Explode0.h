#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace skyvek {

// The explosion of the player's plane bursting, played once through.
class Explode0 : public gamebase::EffectBase {
public:
    Explode0() : EffectBase("skyvek.explode0") {}
};

}  // namespace skyvek
