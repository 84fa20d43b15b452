/*
 * Once the base class has finished creating the scene, links a button whose callback shows
 * SceneCover.
 */
#include "games/zoomra/scenes/SceneHelp.h"

#include "games/zoomra/scenes/SceneCover.h"
#include "gamebase/GameController.h"

namespace zoomra {

void SceneHelp::created() {
    UISceneBase::created();
    back_btn = linkButton("back_btn", [] { gamebase::GameController::I()->showScene<SceneCover>(); });
}

}  // namespace zoomra
