/*
 * Builds the result screen in created() from a single result() call, so picture, digits, sound and
 * share button agree. destory() withdraws the share button and releases the digits before the base
 * scene goes.
 */
#include "gamebase/display/ui/SceneEndBase.h"

#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/vo/AppVO.h"

namespace gamebase {

SceneEndBase::SceneEndBase(const std::string& skin, UIClass cover, float scoreScale)
    : UISceneBase(skin), cover_(std::move(cover)), scoreScale_(scoreScale) {}

void SceneEndBase::created() {
    UISceneBase::created();
    auto r = result();
    showOutcome(r.win);
    showScore(r.score);
    GameManager::I()->startBoxSound(r.win ? "win" : "lose");
    AppVO::showShareButton(r.score, r.win, r.level);
    // The class goes by value: the tap that uses it releases this scene.
    cover_btn = linkButton("cover_btn", [cover = cover_] { GameController::I()->showScene(cover); });
}

void SceneEndBase::showScore(int score) {
    auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"));
    // Without a `score_mc` container score_ stays null, which destory() allows for.
    if (!target) return;
    score_ = std::make_unique<UIScore>(target, "b_num1");
    score_->setPro(0, 0, scoreScale_);
    score_->setScore(score);
}

void SceneEndBase::destory() {
    // The share button is not owned by this scene, so a repeated call must not hide one shown
    // since.
    if (destored_) return;
    AppVO::hideShareButton();
    if (score_) score_->destory();
    UISceneBase::destory();
}

}  // namespace gamebase
