#pragma once
#include <memory>

#include "runtime/Payload.h"

namespace shellop {

class Fish;
class Bubble;

// HIT_FISH: the free fish a flying bubble touched, and that bubble.
struct HitFishVO : rt::Payload<HitFishVO> {
    static constexpr const char* NAME = "HitFishVO";
    static constexpr const char* EVENT = "shellop hit event";
    std::shared_ptr<Fish> fish;
    std::shared_ptr<Bubble> bubble;
};

}  // namespace shellop
