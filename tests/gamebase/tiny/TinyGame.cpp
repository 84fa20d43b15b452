/*
 * Runs a small tapping game that moves from cover to play to end and back, each step a showScene()
 * call. The score and result travel in GameSingleton, which the play scene writes and the end
 * scene reads. Taps on the hit button count between the end of the countdown and the end of the
 * time.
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

void SceneGame::created() {
    UISceneBase::created();
    auto gs = GameSingleton::I();
    // The singleton outlives the scene, so a second round in the same launch would otherwise go on
    // from the last score.
    gs->gameScore = 0;
    GameManager::I()->canClick = false;
    score = std::make_unique<UIScore>(std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc")), "b_num1");
    score->setScore(0);
    clock = construct<Clock>(clipChild("timer"));
    clock->totalTime = GameSingleton::PLAY_TIME;
    hit_btn = construct<UIButton>(clipChild("hit_btn"));
    hit_btn->onClick([this] {
        if (!GameManager::I()->canClick || !playing_) return;
        auto s = GameSingleton::I();
        s->gameScore += GameSingleton::HIT_POINTS;
        score->setScore(s->gameScore, 0, true);
        GameManager::I()->startSound("tiny.s_hit");
        GameController::I()->showScoreEffect(*content_, GameSingleton::HIT_POINTS, rt::Point{512, 260});
    });
    GameManager::I()->startBGSound("tiny.s_bg");
    // The callback uses this and comes only after the countdown, when the scene may be gone, hence
    // guard().
    GameController::I()->readyStart(guard([this] { begin(); }));
}

void SceneGame::addListeners() {
    UISceneBase::addListeners();
    addListener(GameEvent::TIME_OVER, [this](GameEvent&) { over(); });
}

void SceneGame::removeListeners() {
    removeListener(GameEvent::TIME_OVER);
    UISceneBase::removeListeners();
}

void SceneGame::begin() {
    GameManager::I()->canClick = true;
    playing_ = true;
    // When paused during the countdown the clock stays still here, and resumeGame() starts it
    // later.
    if (!paused_) clock->startTimer();
}

void SceneGame::pauseGame() {
    paused_ = GameSingleton::I()->pause = true;
    clock->stopTimer();
}

void SceneGame::resumeGame() {
    paused_ = GameSingleton::I()->pause = false;
    // A resume during the countdown leaves the clock alone, since begin() will start it.
    if (playing_) clock->startTimer();
}

void SceneGame::over() {
    // Cleared at once, so that a resume during the one-second wait below does not start the clock
    // again.
    playing_ = false;
    GameManager::I()->canClick = false;
    clock->stopTimer();
    GameSingleton::I()->win = true;
    setDelay(1000, [] { GameController::I()->showScene<SceneEnd>(); });
}

void SceneGame::destory() {
    if (destored_) return;
    GameManager::I()->stopSound("tiny.s_bg");
    clock->destory();
    hit_btn->destory();
    score->destory();
    UISceneBase::destory();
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
    // Undoes the showShareButton() of created(), so the button does not stay up over the next
    // scene.
    AppVO::hideShareButton();
    cover_btn->destory();
    score->destory();
    UISceneBase::destory();
}

void Zav_tiny::startGame() {
    // Read before anything else, because showing a scene opens the gate and would hide the state
    // it started in.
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
