#pragma once
#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace tiny {

// The tiny game's per-launch values.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "tiny_";
    static constexpr int PLAY_TIME = 5;   // seconds
    static constexpr int HIT_POINTS = 10;
};

}  // namespace tiny
