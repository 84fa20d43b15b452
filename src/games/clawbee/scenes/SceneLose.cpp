#include "games/clawbee/scenes/SceneLose.h"

#include "games/clawbee/scenes/SceneCover.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"

namespace clawbee {

using namespace gamebase;

void SceneLose::created() {
    UISceneBase::created();
    GameManager::I()->startBoxSound("lose");
    cover_btn = construct<UIButton>(clipChild("cover_btn"));
    cover_btn->onClick([] {
        GameManager::I()->startBoxSound("click");
        GameController::I()->showScene<SceneCover>();
    });
}

void SceneLose::destory() {
    if (destored_) return;
    if (cover_btn) cover_btn->destory();
    UISceneBase::destory();
}

}  // namespace clawbee
