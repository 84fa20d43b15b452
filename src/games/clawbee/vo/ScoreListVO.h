#pragma once
#include <vector>

#include "runtime/Payload.h"

namespace clawbee {

// The end scene's data: the ids of the real fish caught, in order.
struct ScoreListVO : rt::Payload<ScoreListVO> {
    static constexpr const char* NAME = "ScoreListVO";
    static constexpr const char* EVENT = "clawbee end scene";
    std::vector<int> scoreList;
};

}  // namespace clawbee
