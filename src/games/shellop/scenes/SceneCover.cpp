/*
 * Connects the title screen to the rest of the game: start switches scenes, while help opens a box
 * instead.
 */
#include "games/shellop/scenes/SceneCover.h"

#include "games/shellop/scenes/BoxHelp.h"
#include "games/shellop/scenes/SceneGame.h"
#include "gamebase/GameController.h"

namespace shellop {

void SceneCover::onStart() { gamebase::GameController::I()->showScene<SceneGame>(); }

void SceneCover::onHelp() { gamebase::GameController::I()->showBox<BoxHelp>(); }

}  // namespace shellop
