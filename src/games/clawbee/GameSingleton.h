#pragma once
#include <memory>
#include <vector>

#include "games/clawbee/vo/LevelVO.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace clawbee {

class Fish;

// The game's per-launch state: the score, the play flags, the level table and the swimmer factories.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "clawbee_";
    // A swimmer left at the far side (NewFishVO).
    static constexpr const char* SHOW_NEW_FISH = "clawbee_新建鱼或垃圾";
    // The claw hauled a swimmer in (FishVO).
    static constexpr const char* GET_FISH = "clawbee_捉到鱼或垃圾";

    int totalTime = 60;     // seconds per level
    int showFishPer = 70;   // per cent chance that a new swimmer is a fish
    std::vector<LevelVO> levelList = LevelVO::createList();

    // A fish of look 1..4 / rubbish of look 1..3, from the keyed pool (made on a miss). An id out
    // of range is clamped into it.
    static std::shared_ptr<Fish> getFish(int id);
    static std::shared_ptr<Fish> getRubbish(int id);
};

}  // namespace clawbee
