#pragma once
#include "games/skyvek/parts/EffectAdd.h"

namespace skyvek {

// The seconds given back by a pick-up, rising from the pick-up.
class EffectAddTime : public EffectAdd {
public:
    EffectAddTime() : EffectAdd("skyvek.effect_add_time") {}
};

}  // namespace skyvek
