#pragma once
#include <memory>

namespace gamebase {

// The part of a game's per-launch singleton that the round base keeps: the play's score, its
// outcome, and whether the game scene is paused (read by elements that move themselves). Every
// game's GameSingleton derives from it.
struct RoundState {
    int gameScore = 0;
    bool win = false;
    bool pause = false;
    int level = 0;  // the level in play, for a game of levels (0: none); the end scene reports it
};

// The running launch's record of a game whose singleton is GS (made on first use); the round
// base takes it once, when its scene is created.
template <class GS>
std::shared_ptr<RoundState> roundStateOf() {
    return GS::I();
}

}  // namespace gamebase
