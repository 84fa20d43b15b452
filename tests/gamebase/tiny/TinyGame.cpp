/*
 * Runs a small tapping game through a cover, a game scene and an end scene. The cover's button
 * opens the game scene, where accepted taps add points while the round is playing, and the end
 * scene shows the result and leads back to the cover. Score and win flag reach the end scene
 * through GameSingleton, which Zav_tiny drops when the game is destroyed.
 */
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/vo/AppVO.h"
#include "tiny/GameSingleton.h"
#include "tiny/SceneCover.h"
#include "tiny/SceneEnd.h"
#include "tiny/SceneGame.h"
#include "tiny/Zav_tiny.h"

using namespace gamebase;

namespace tiny {

void SceneCover::created() {
    UISceneBase::created();
    start_btn = construct<UIButton>(clipChild("start_btn"));
    start_btn->onClick([] {
        GameManager::I()->startBoxSound("click");
        GameController::I()->showScene<SceneGame>();
    });
}

SceneGame::SceneGame()
    : SceneGameBase("tiny.scene_game", roundStateOf<GameSingleton>, TimeOver{true, 1000, classOf<SceneEnd>()}) {}

void SceneGame::created() {
    SceneGameBase::created();
    auto score = std::make_unique<UIScore>(std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc")), "b_num1");
    score->setScore(0);
    setScoreDisplay(std::move(score));
    clock = construct<Clock>(clipChild("timer"));
    clock->totalTime = GameSingleton::PLAY_TIME;
    setClock(clock);
    hit_btn = construct<UIButton>(clipChild("hit_btn"));
    hit_btn->onClick([this] {
        // Both gates must be open. The button is live as soon as the scene is built, but taps earn
        // nothing until the callback given to beginRound has started play.
        if (!GameManager::I()->canClick || !playing()) return;
        addScore(GameSingleton::HIT_POINTS);
        GameManager::I()->startSound("tiny.s_hit");
        GameController::I()->showScoreEffect(*content_, GameSingleton::HIT_POINTS, rt::Point{512, 260});
    });
    beginRound("tiny.s_bg", [this] { startPlay(); });
}

void SceneGame::destory() {
    // Makes a second call harmless; the scene's own button goes before the base class tears down
    // the rest.
    if (destored_) return;
    hit_btn->destory();
    SceneGameBase::destory();
}

void SceneEnd::created() {
    UISceneBase::created();
    auto gs = GameSingleton::I();
    score = std::make_unique<UIScore>(std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc")), "b_num1");
    score->setPro(0, 0, 2);
    score->setScore(gs->gameScore);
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
    // Undoes the showShareButton call made in created().
    AppVO::hideShareButton();
    cover_btn->destory();
    score->destory();
    UISceneBase::destory();
}

void Zav_tiny::startGame() {
    // Has to be read before GameMain::startGame runs, so that it records the state the game was
    // started in.
    canClickAtStart = GameManager::I()->canClick;
    GameMain::startGame();
    GameController::I()->showScene<SceneCover>();
}

void Zav_tiny::destroy() {
    if (destroyed()) return;
    GameSingleton::destory();
    GameMain::destroy();
}

}  // namespace tiny
