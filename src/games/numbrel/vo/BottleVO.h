#pragma once
#include <memory>

#include "runtime/Payload.h"

namespace numbrel {

class Bottle;

// START_DRAG and STOP_DRAG: the bottle whose drag starts or ends.
struct BottleVO : rt::Payload<BottleVO> {
    static constexpr const char* NAME = "BottleVO";
    static constexpr const char* EVENT = "numbrel drag event";
    std::shared_ptr<Bottle> bottle;
};

}  // namespace numbrel
