/*
 * Builds the help screen and links its back button to a handler that shows SceneCover.
 */
#include "games/skyvek/scenes/SceneHelp.h"

#include "games/skyvek/scenes/SceneCover.h"
#include "gamebase/GameController.h"

namespace skyvek {

void SceneHelp::created() {
    UISceneBase::created();
    back_btn = linkButton("back_btn", [] { gamebase::GameController::I()->showScene<SceneCover>(); });
}

}  // namespace skyvek
