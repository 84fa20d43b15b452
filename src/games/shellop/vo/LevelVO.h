#pragma once
#include <vector>

namespace shellop {

// One level: how many pairs of fish swim in it.
struct LevelVO {
    int pair = 0;

    // The five levels, 2 to 6 pairs.
    static std::vector<LevelVO> createList();
};

}  // namespace shellop
