/*
 * Swaps the title screen for the game scene when start is triggered.
 */
#include "games/clawbee/scenes/SceneCover.h"

#include "games/clawbee/scenes/SceneGame.h"
#include "gamebase/GameController.h"

namespace clawbee {

void SceneCover::onStart() { gamebase::GameController::I()->showScene<SceneGame>(); }

}  // namespace clawbee
