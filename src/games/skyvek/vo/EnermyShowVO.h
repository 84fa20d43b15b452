#pragma once
#include <vector>

#include "gamebase/data/Bounds.h"
#include "runtime/Geometry.h"

namespace skyvek {

// One craft of a wave: which (0 the boss, 1 to 4 an enemy type) and where it starts.
struct EnermyShowVO {
    static constexpr int BOSS = 0;
    static constexpr float START_X = 1024;
    static constexpr int START_X_MIN = 120, START_X_MAX = 180;

    int id = 1;
    rt::Point position;

    // The formation of one wave in the flight area: type 0 the boss, 1 one enemy, 2 two, 3 three,
    // stacked at even heights. Enemy ids are drawn from idList (1 to 4 when it is empty).
    static std::vector<EnermyShowVO> getEnermyShowList(const gamebase::Bounds& bounds, int type,
                                                       const std::vector<int>& idList = {});
};

}  // namespace skyvek
