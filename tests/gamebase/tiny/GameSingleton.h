#pragma once
#include "gamebase/utils/LaunchSingleton.h"

namespace tiny {

// The tiny game's per-launch values.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton> {
public:
    static constexpr const char* NAME = "tiny_";
    static constexpr int PLAY_TIME = 5;   // seconds
    static constexpr int HIT_POINTS = 10;
    int gameScore = 0;
    bool win = false;
    bool pause = false;
};

}  // namespace tiny
