#pragma once
#include <memory>

#include "runtime/Payload.h"

namespace clawbee {

class Fish;

// GET_FISH: the swimmer the claw hauled in.
struct FishVO : rt::Payload<FishVO> {
    static constexpr const char* NAME = "FishVO";
    static constexpr const char* EVENT = "clawbee_捉到鱼或垃圾";
    std::shared_ptr<Fish> fish;
};

}  // namespace clawbee
