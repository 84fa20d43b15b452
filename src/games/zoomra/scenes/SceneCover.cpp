/*
 * Leads from the title screen to the two scenes behind it: start shows SceneGame, help shows
 * SceneHelp.
 */
#include "games/zoomra/scenes/SceneCover.h"

#include "games/zoomra/scenes/SceneGame.h"
#include "games/zoomra/scenes/SceneHelp.h"
#include "gamebase/GameController.h"

namespace zoomra {

void SceneCover::onStart() { gamebase::GameController::I()->showScene<SceneGame>(); }

void SceneCover::onHelp() { gamebase::GameController::I()->showScene<SceneHelp>(); }

}  // namespace zoomra
