/*
 * Plays the losing sound as soon as the scene is created and links its button to the cover scene.
 */
#include "games/clawbee/scenes/SceneLose.h"

#include "games/clawbee/scenes/SceneCover.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"

namespace clawbee {

using namespace gamebase;

void SceneLose::created() {
    UISceneBase::created();
    GameManager::I()->startBoxSound("lose");
    cover_btn = linkButton("cover_btn", [] { GameController::I()->showScene<SceneCover>(); });
}

}  // namespace clawbee
