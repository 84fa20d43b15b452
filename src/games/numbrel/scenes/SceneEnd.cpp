/*
 * Supplies the end screen with the score and outcome kept in GameSingleton, and sets the badge to
 * frame 1 for a win, 2 for a loss.
 */
#include "games/numbrel/scenes/SceneEnd.h"

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/scenes/SceneCover.h"

namespace numbrel {

SceneEnd::SceneEnd() : SceneEndBase("numbrel.scene_end", gamebase::classOf<SceneCover>(), SCORE_SCALE) {}

SceneEnd::Result SceneEnd::result() const {
    auto gs = GameSingleton::I();
    return {gs->gameScore, gs->win};
}

void SceneEnd::showOutcome(bool win) {
    if (auto badge = clipChild("result_mc")) badge->gotoAndStop(win ? 1 : 2);
}

}  // namespace numbrel
