#pragma once
#include <vector>

namespace clawbee {

// One level: the total score the game must have reached to pass it (targets are cumulative).
struct LevelVO {
    int targetScore = 0;

    // The five levels, in order.
    static std::vector<LevelVO> createList();
};

}  // namespace clawbee
