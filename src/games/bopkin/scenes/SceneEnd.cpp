/*
 * Gives the result screen the score and win flag that the round left in GameSingleton, read when
 * result() is called.
 */
#include "games/bopkin/scenes/SceneEnd.h"

#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/scenes/SceneCover.h"

namespace bopkin {

SceneEnd::SceneEnd() : SceneEndBase("bopkin.scene_end", gamebase::classOf<SceneCover>(), SCORE_SCALE) {}

SceneEnd::Result SceneEnd::result() const {
    auto gs = GameSingleton::I();
    return {gs->gameScore, gs->win};
}

}  // namespace bopkin
