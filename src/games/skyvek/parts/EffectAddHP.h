#pragma once
#include "games/skyvek/parts/EffectAdd.h"

namespace skyvek {

// The health given back by a pick-up, rising from the pick-up.
class EffectAddHP : public EffectAdd {
public:
    EffectAddHP() : EffectAdd("skyvek.effect_add_hp") {}
};

}  // namespace skyvek
