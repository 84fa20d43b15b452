/*
 * Runs one round of a game. created() clears the state left by the last play, beginRound() shuts
 * input during the countdown, startPlay() opens input and starts the clock, and endRound() closes
 * both again. Three flags keep this in order: playing_ tells resumeGame() whether the clock may
 * run, held_ pairs the calls to pauseMovers() and resumeMovers(), and isOver_ lets a late time-up
 * pass without effect.
 */
#include "gamebase/display/ui/SceneGameBase.h"

#include <algorithm>

#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "contract/ZavGameEvent.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Stage.h"

namespace gamebase {

SceneGameBase::SceneGameBase(const std::string& skin, StateSource source, std::optional<TimeOver> timeOver)
    : UISceneBase(skin), source_(source), timeOver_(std::move(timeOver)) {}

void SceneGameBase::created() {
    UISceneBase::created();
    auto s = source_ ? source_() : nullptr;
    state_ = s;
    if (!s) return;
    s->gameScore = 0;
    s->win = false;
    s->pause = false;
}

void SceneGameBase::addListeners() {
    UISceneBase::addListeners();
    if (!timeOver_) return;
    addListener(GameEvent::TIME_OVER, [this](GameEvent&) {
        // The clock's TIME_OVER and the host's TIME_UP may both arrive; once the round is over,
        // neither ends it again.
        if (isOver_) return;
        endRound(timeOver_->win, timeOver_->delayMs, timeOver_->scene);
    });
    // The host's "time up" is the same end as the clock's (removed with the stage's listeners).
    if (auto stage = AppVO::STAGE.lock())
        listen(stage, contract::ZavGameEvent::TIME_UP, [this](rt::Event&) {
            if (isOver_) return;
            endRound(timeOver_->win, timeOver_->delayMs, timeOver_->scene);
        });
}

void SceneGameBase::removeListeners() {
    if (timeOver_) removeListener(GameEvent::TIME_OVER);
    UISceneBase::removeListeners();
}

void SceneGameBase::beginRound(const std::string& bgSound, std::function<void()> afterCountdown) {
    bgSound_ = bgSound;
    GameManager::I()->canClick = false;
    GameController::I()->readyStart(guard(std::move(afterCountdown)));
    GameManager::I()->startBGSound(bgSound_);
}

void SceneGameBase::setScoreDisplay(std::unique_ptr<UIScore> digits, int minDigits, double countSeconds) {
    score_ = std::move(digits);
    scoreDigits_ = minDigits;
    countSeconds_ = countSeconds;
}

int SceneGameBase::addScore(int v) {
    auto s = state();
    if (!s) return 0;
    // The total stops at 0: with a score of 5, adding -10 leaves 0, and that is what is shown and
    // returned.
    s->gameScore = std::max(0, s->gameScore + v);
    if (score_) score_->setScore(s->gameScore, static_cast<unsigned>(scoreDigits_), true, countSeconds_);
    return s->gameScore;
}

void SceneGameBase::startPlay() {
    GameManager::I()->canClick = true;
    playing_ = true;
    // A clock held back here by a pause is started by resumeGame(), which finds playing_ already
    // set.
    if (clock_ && !paused()) clock_->startTimer();
}

void SceneGameBase::stopPlay() {
    GameManager::I()->canClick = false;
    playing_ = false;
    if (clock_) clock_->stopTimer();
}

void SceneGameBase::endRound(bool win) {
    isOver_ = true;
    stopPlay();
    // Stored before roundEnded(), so the game's own step can read the outcome from the state.
    if (auto s = state()) s->win = win;
    roundEnded();
}

void SceneGameBase::endRound(bool win, double delayMs, const UIClass& next) {
    endRound(win);
    // The delayed step runs after this call has returned, so it keeps its own copy of `next`,
    // which may refer to timeOver_ in this scene.
    setDelay(delayMs, [next] { GameController::I()->showScene(next); });
}

void SceneGameBase::pauseGame() {
    if (clock_) clock_->stopTimer();
    if (auto s = state()) s->pause = true;
    // A repeated pause still stops the clock and sets the flag, but the movers are held only once.
    if (held_) return;
    held_ = true;
    pauseMovers();
}

void SceneGameBase::resumeGame() {
    // Only a level in play has a running clock: not the countdown, a pause between levels or the end.
    if (clock_ && playing_) clock_->startTimer();
    if (auto s = state()) s->pause = false;
    if (!held_) return;
    held_ = false;
    resumeMovers();
}

void SceneGameBase::destory() {
    if (destored_) return;
    // Empty when beginRound() was not called, and then there is no background sound to stop.
    if (!bgSound_.empty()) GameManager::I()->stopSound(bgSound_);
    if (clock_) clock_->destory();
    if (score_) score_->destory();
    if (auto s = state()) s->pause = false;  // nothing of this play holds the next one
    UISceneBase::destory();
}

}  // namespace gamebase
