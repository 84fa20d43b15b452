/*
 * After the base has built the scene, back_btn is linked to a handler that shows SceneCover.
 */
#include "games/oraku/scenes/SceneHelp.h"

#include "games/oraku/scenes/SceneCover.h"
#include "gamebase/GameController.h"

namespace oraku {

void SceneHelp::created() {
    UISceneBase::created();
    back_btn = linkButton("back_btn", [] { gamebase::GameController::I()->showScene<SceneCover>(); });
}

}  // namespace oraku
