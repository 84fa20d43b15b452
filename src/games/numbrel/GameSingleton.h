#pragma once
#include <array>
#include <memory>
#include <vector>

#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/vo/RoundState.h"

namespace numbrel {

class Bottle;

// The game's per-launch state: the score, the result and the ten puzzles in play order.
class GameSingleton : public gamebase::LaunchSingleton<GameSingleton>, public gamebase::RoundState {
public:
    static constexpr const char* NAME = "numbrel_";
    static constexpr const char* START_DRAG = "numbrel_开始拖";
    static constexpr const char* STOP_DRAG = "numbrel_停止拖";

    using Puzzle = std::array<int, 4>;
    // Every one of these can make 24 with the four operations; nothing checks it at run time.
    static constexpr std::array<Puzzle, 10> PUZZLES{{{1, 9, 6, 3}, {2, 7, 8, 1}, {3, 4, 7, 10}, {9, 9, 3, 1},
                                                      {3, 8, 4, 3}, {10, 3, 1, 6}, {5, 6, 4, 10}, {7, 6, 10, 1},
                                                      {2, 4, 10, 9}, {4, 5, 6, 2}}};

    int totalTime = 300;
    int addScoreCount = 100;
    int subScoreCount = -50;
    std::vector<Puzzle> numList{PUZZLES.begin(), PUZZLES.end()};

    // Score 0 and the puzzles in a new random order.
    void reset();
    // A bottle of skin id 1..5 from the keyed pool, or a new one.
    static std::shared_ptr<Bottle> getBottle(int id);
};

}  // namespace numbrel
