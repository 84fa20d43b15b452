#pragma once
#include <memory>
#include <vector>

#include "games/shellop/vo/LevelVO.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace shellop {

class Fish;

// The game's per-launch state: score, flags, the level table and the rules' numbers.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "shellop_";
    static constexpr const char* HIT_FISH = "shellop_击中鱼";

    int totalType = 6;
    int totalTime = 100;
    int addScoreCount = 100;
    int subScoreCount = -50;
    int subTimeCount = -5;
    std::vector<LevelVO> levelList = LevelVO::createList();

    // A fish of kind id (1 to 6, skin shellop.fish<id>), from the keyed pool when one is idle.
    std::shared_ptr<Fish> getFish(int id);
};

}  // namespace shellop
