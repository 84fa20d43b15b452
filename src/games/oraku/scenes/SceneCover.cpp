#include "games/oraku/scenes/SceneCover.h"

#include "games/oraku/scenes/SceneGame.h"
#include "games/oraku/scenes/SceneHelp.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"

namespace oraku {

using namespace gamebase;

void SceneCover::created() {
    UISceneBase::created();
    start_btn = construct<UIButton>(clipChild("start_btn"));
    start_btn->onClick([] {
        GameManager::I()->startBoxSound("click");
        GameController::I()->showScene<SceneGame>();
    });
    help_btn = construct<UIButton>(clipChild("help_btn"));
    help_btn->onClick([] {
        GameManager::I()->startBoxSound("click");
        GameController::I()->showScene<SceneHelp>();
    });
}

void SceneCover::destory() {
    if (destored_) return;
    if (start_btn) start_btn->destory();
    if (help_btn) help_btn->destory();
    UISceneBase::destory();
}

}  // namespace oraku
