#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace oraku {

// The burst of stars where a matched card vanishes; it plays once.
class EffectStar : public gamebase::EffectBase {
public:
    static constexpr const char* SKIN = "oraku.effect_star";
    EffectStar() : EffectBase(SKIN) {}
};

}  // namespace oraku
