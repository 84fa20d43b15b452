#include "games/skyvek/scenes/SceneEnd.h"

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/scenes/SceneCover.h"

namespace skyvek {

SceneEnd::SceneEnd() : SceneEndBase("skyvek.scene_end", gamebase::classOf<SceneCover>(), SCORE_SCALE) {}

SceneEnd::Result SceneEnd::result() const {
    auto gs = GameSingleton::I();
    return {gs->gameScore, gs->win};
}

void SceneEnd::showOutcome(bool win) {
    // The picture of the outcome: frame 1 the plane home safe, frame 2 the plane down.
    if (auto face = clipChild("result_mc")) face->gotoAndStop(win ? 1 : 2);
}

}  // namespace skyvek
