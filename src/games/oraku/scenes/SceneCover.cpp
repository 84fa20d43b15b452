/*
 * Both choices on the title go through GameController, which is asked for the next scene by its
 * class.
 */
#include "games/oraku/scenes/SceneCover.h"

#include "games/oraku/scenes/SceneGame.h"
#include "games/oraku/scenes/SceneHelp.h"
#include "gamebase/GameController.h"

namespace oraku {

void SceneCover::onStart() { gamebase::GameController::I()->showScene<SceneGame>(); }

void SceneCover::onHelp() { gamebase::GameController::I()->showScene<SceneHelp>(); }

}  // namespace oraku
