#include "games/clawbee/scenes/SceneCover.h"

#include "games/clawbee/scenes/SceneGame.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"

namespace clawbee {

using namespace gamebase;

void SceneCover::created() {
    UISceneBase::created();
    start_btn = construct<UIButton>(clipChild("start_btn"));
    start_btn->onClick([] {
        GameManager::I()->startBoxSound("click");
        GameController::I()->showScene<SceneGame>();
    });
}

void SceneCover::destory() {
    if (destored_) return;
    if (start_btn) start_btn->destory();
    UISceneBase::destory();
}

}  // namespace clawbee
