#include "games/oraku/scenes/SceneHelp.h"

#include "games/oraku/scenes/SceneCover.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"

namespace oraku {

using namespace gamebase;

void SceneHelp::created() {
    UISceneBase::created();
    back_btn = construct<UIButton>(clipChild("back_btn"));
    back_btn->onClick([] {
        GameManager::I()->startBoxSound("click");
        GameController::I()->showScene<SceneCover>();
    });
}

void SceneHelp::destory() {
    if (destored_) return;
    if (back_btn) back_btn->destory();
    UISceneBase::destory();
}

}  // namespace oraku
