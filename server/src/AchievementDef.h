#pragma once
#include <cstdint>
#include <string>

namespace rankd {

// An achievement the operator offers for one game.
struct AchievementDef {
    std::int64_t gameid = 0;
    std::int64_t aid = 0;
    std::int64_t maxPoint = 1;
    std::int64_t score = 0;
    std::int64_t aType = 0;
    std::string name;
    std::string exData;
};

}  // namespace rankd
