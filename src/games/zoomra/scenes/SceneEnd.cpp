/*
 * Supplies the end screen with the score and win flag that SceneGame left in GameSingleton, and
 * names SceneCover to its base.
 */
#include "games/zoomra/scenes/SceneEnd.h"

#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/scenes/SceneCover.h"

namespace zoomra {

SceneEnd::SceneEnd() : SceneEndBase("zoomra.scene_end", gamebase::classOf<SceneCover>(), SCORE_SCALE) {}

SceneEnd::Result SceneEnd::result() const {
    auto gs = GameSingleton::I();
    return {gs->gameScore, gs->win};
}

}  // namespace zoomra
