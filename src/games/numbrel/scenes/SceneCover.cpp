/*
 * Answers the start tap on the cover by switching to the puzzle scene.
 */
#include "games/numbrel/scenes/SceneCover.h"

#include "games/numbrel/scenes/SceneGame.h"
#include "gamebase/GameController.h"

namespace numbrel {

void SceneCover::onStart() { gamebase::GameController::I()->showScene<SceneGame>(); }

}  // namespace numbrel
