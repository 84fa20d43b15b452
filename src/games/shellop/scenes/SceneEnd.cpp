#include "games/shellop/scenes/SceneEnd.h"

#include "games/shellop/GameSingleton.h"
#include "games/shellop/scenes/SceneCover.h"

namespace shellop {

SceneEnd::SceneEnd() : SceneEndBase("shellop.scene_end", gamebase::classOf<SceneCover>(), SCORE_SCALE) {}

SceneEnd::Result SceneEnd::result() const {
    auto gs = GameSingleton::I();
    return {gs->gameScore, gs->win, gs->level};
}

void SceneEnd::showOutcome(bool win) {
    // The won frame shows the cheering turtle, the other one the turtle that ran out of time.
    gotoAndStop(win ? 1 : 2);
}

}  // namespace shellop
