/*
 * Sends the title screen's two choices to the game controller: start opens SceneGame, help opens
 * SceneHelp.
 */
#include "games/skyvek/scenes/SceneCover.h"

#include "games/skyvek/scenes/SceneGame.h"
#include "games/skyvek/scenes/SceneHelp.h"
#include "gamebase/GameController.h"

namespace skyvek {

void SceneCover::onStart() { gamebase::GameController::I()->showScene<SceneGame>(); }

void SceneCover::onHelp() { gamebase::GameController::I()->showScene<SceneHelp>(); }

}  // namespace skyvek
