#pragma once
#include "gamebase/display/effect/EffectBase.h"

namespace numbrel {

// The puff of smoke where a pot makes a new bottle, played once through.
class EffectSmoke : public gamebase::EffectBase {
public:
    EffectSmoke() : EffectBase("numbrel.smoke") {}
};

}  // namespace numbrel
