#include "games/numbrel/scenes/SceneEnd.h"

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/scenes/SceneCover.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/vo/AppVO.h"

namespace numbrel {

using namespace gamebase;

void SceneEnd::created() {
    UISceneBase::created();
    auto gs = GameSingleton::I();
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        score_ = std::make_unique<UIScore>(target, "b_num1");
        score_->setPro(0, 0, SCORE_SCALE);
        score_->setScore(gs->gameScore);
    }
    if (auto badge = clipChild("result_mc")) badge->gotoAndStop(gs->win ? 1 : 2);
    GameManager::I()->startBoxSound(gs->win ? "win" : "lose");
    AppVO::showShareButton(gs->gameScore);
    cover_btn = construct<UIButton>(clipChild("cover_btn"));
    cover_btn->onClick([] {
        GameManager::I()->startBoxSound("click");
        GameController::I()->showScene<SceneCover>();
    });
}

void SceneEnd::destory() {
    if (destored_) return;
    AppVO::hideShareButton();
    if (cover_btn) cover_btn->destory();
    if (score_) score_->destory();
    UISceneBase::destory();
}

}  // namespace numbrel
