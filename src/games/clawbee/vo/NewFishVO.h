#pragma once
#include "runtime/Payload.h"

namespace clawbee {

// SHOW_NEW_FISH: a swimmer left the water at the far side; the row to refill and the new
// swimmer's direction (the opposite of the one that left).
struct NewFishVO : rt::Payload<NewFishVO> {
    static constexpr const char* NAME = "NewFishVO";
    static constexpr const char* EVENT = "clawbee_新建鱼或垃圾";
    int posID = 0;
    int direction = 1;
};

}  // namespace clawbee
