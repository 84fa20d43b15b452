/*
 * Runs the shooting round, from filling the water with fish to the hand-over to the end scene. A
 * press goes to onPress, which turns the turtle and launches a pooled bubble; HIT_FISH then brings
 * fish and bubble to hit, which traps, matches or frees. When no free fish is left, levelCleared
 * ends the round or schedules nextLevel, which empties the water, resets the clock and starts
 * again. Fish and bubbles sit in static lists that outlive the scene, so clearAll empties them on
 * entry, between levels and on exit.
 */
#include "games/shellop/scenes/SceneGame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "games/shellop/GameSingleton.h"
#include "games/shellop/parts/Bubble.h"
#include "games/shellop/parts/Fish.h"
#include "games/shellop/scenes/SceneEnd.h"
#include "games/shellop/vo/HitFishVO.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/MyMaths.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"

namespace shellop {

using namespace gamebase;

SceneGame::SceneGame()
    : SceneGameBase("shellop.scene_game", roundStateOf<GameSingleton>,
                    TimeOver{false, TIME_OVER_END_DELAY_MS, classOf<SceneEnd>()}) {}

void SceneGame::created() {
    SceneGameBase::created();
    clearAll();
    auto gs = GameSingleton::I();
    containerFish_ = std::dynamic_pointer_cast<rt::Container>(getChildByName("containerFish"));
    if (!containerFish_) {
        rt::Log::print("shellop: scene_game has no containerFish; fish swim on the scene itself");
        containerFish_ = content_;
    }
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("level_mc"))) {
        uiLevel_ = std::make_unique<UIScore>(target, "b_num2");
        uiLevel_->setScore(1);
    }
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        auto score = std::make_unique<UIScore>(target, "b_num1");
        score->spacing = SCORE_SPACING;
        score->align = UIScore::ALIGN_CENTER;
        score->setScore(0);
        setScoreDisplay(std::move(score));
    }
    timer_ = construct<Clock>(clipChild("timer"));
    timer_->totalTime = static_cast<unsigned>(gs->totalTime);
    timer_->resetTimer();
    setClock(timer_);
    tirtle_ = construct<Tirtle>(clipChild("tirtle"));
    bounds_ = GameManager::I()->getBoundsByClip(getChildByName("range"));
    if (bounds_.height() <= 0) {
        rt::Log::print("shellop: scene_game has no range; the water is the middle of the screen");
        bounds_ = Bounds(0, Fish::STAGE_W, 150, 600);
    }
    pressId_ = listen(content_, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event& e) { onPress(e); });

    GameManager::I()->canClick = false;
    step_ = 1;
    // Resets timer_, so it has to follow the clock's construction above.
    showQuestion();
    beginRound(S_BG, [this] { startGame(); });
}

void SceneGame::addListeners() {
    SceneGameBase::addListeners();
    addListener(GameSingleton::HIT_FISH, [this](GameEvent& e) {
        if (auto* vo = HitFishVO::read(e.data))
            if (vo->fish && vo->bubble) hit(vo->fish, vo->bubble);
    });
}

void SceneGame::removeListeners() {
    removeListener(GameSingleton::HIT_FISH);
    SceneGameBase::removeListeners();
}

void SceneGame::clearAll() {
    // Copies: disposing takes each one out of its list.
    while (!Fish::list().empty()) {
        auto f = Fish::list().back();
        f->dispose();
        // If dispose left the fish in the list, it is dropped here, or the loop would never end.
        if (!Fish::list().empty() && Fish::list().back() == f) Fish::list().pop_back();
    }
    while (!Bubble::list().empty()) {
        auto b = Bubble::list().back();
        b->dispose();
        if (!Bubble::list().empty() && Bubble::list().back() == b) Bubble::list().pop_back();
    }
}

void SceneGame::showQuestion() {
    clearAll();
    if (uiLevel_) uiLevel_->setScore(step_);
    if (auto st = state()) st->level = step_;
    timer_->resetTimer();
}

void SceneGame::startGame() {
    if (isOver()) return;
    auto gs = GameSingleton::I();
    GameManager::I()->startSound(S_PASS_LEVEL);
    const auto& levels = gs->levelList;
    // step_ counts from 1 and is held inside the table: step 7 with five rows would read the last
    // row, and an empty table gives no fish.
    const int pair = levels.empty() ? 0 : levels[static_cast<size_t>(std::clamp(step_, 1, static_cast<int>(levels.size())) - 1)].pair;
    auto kinds = MyMaths::randomAry(MyMaths::createOrderNumberList(1, gs->totalType), static_cast<size_t>(pair));
    std::vector<int> ids;
    ids.reserve(kinds.size() * 2);
    for (int k : kinds) ids.push_back(k);
    for (int k : kinds) ids.push_back(k);
    ids = MyMaths::randomAry(ids);
    for (size_t i = 0; i < ids.size(); ++i) {
        auto fish = gs->getFish(ids[i]);
        // The first half of the shuffled list swims one way and the rest the other: with 2 pairs,
        // of kinds 3 and 5, the four fish get -1, -1, 1, 1. The shuffle came first, so twins may
        // share a direction.
        fish->init(bounds_, static_cast<int>(i) < pair ? -1 : 1);
        containerFish_->addChild(fish->content());
        // pauseMovers could not reach a fish made just now, so one made during a pause is halted
        // here.
        if (paused()) fish->stopSwim();
    }
    startPlay();
}

void SceneGame::nextLevel() {
    ++step_;
    showQuestion();
    startGame();
}

void SceneGame::onPress(rt::Event& e) {
    if (!GameManager::I()->canClick || !playing() || isOver()) return;
    auto* pe = dynamic_cast<rt::PointerEvent*>(&e);
    if (!pe) return;
    // The host scales the game: the line is in the scene's own coordinates, not the stage's.
    rt::Point p = content_->globalToLocal({pe->stageX, pe->stageY});
    if (p.y > SHOOT_LOWEST_Y) return;
    const rt::Point from = tirtle_->position();
    const double a = std::atan2(p.y - from.y, p.x - from.x);
    // y grows downwards, so a press straight above the turtle gives -90 degrees and rotation 0,
    // and one straight to its right gives 0 and rotation 90. The bubble takes the same angle in
    // radians, without the offset.
    tirtle_->shoot(a * 180 / std::numbers::pi + TURTLE_FACING);
    auto bubble = GameObjectPool::getObject<Bubble>();
    bubble->init({static_cast<float>(from.x + std::cos(a) * BUBBLE_START),
                  static_cast<float>(from.y + std::sin(a) * BUBBLE_START)},
                 a);
    containerFish_->addChild(bubble->content());
}

// At most one fish stays trapped between hits: the first is kept, a matching second sends both
// off, and a second of another kind takes its place. With kind 3 trapped, hitting kind 5 frees the
// 3 and leaves the 5 waiting.
void SceneGame::hit(const std::shared_ptr<Fish>& fish, const std::shared_ptr<Bubble>& bubble) {
    if (isOver()) return;
    auto gs = GameSingleton::I();
    std::shared_ptr<Fish> trapped;
    for (auto& f : Fish::list())
        if (f->status() == Fish::STATUS_TRAPPED) {
            trapped = f;
            break;
        }
    // Marked only after the search, which could otherwise find this same fish and match it with
    // itself.
    fish->setStatus(Fish::STATUS_TRAPPED);
    bubble->dispose();
    if (!trapped) {
        GameManager::I()->startSound(S_HIT);
        return;
    }
    if (trapped->id() == fish->id()) {
        GameManager::I()->startSound(S_MATCH);
        addScore(gs->addScoreCount);
        trapped->setStatus(Fish::STATUS_MATCHED);
        fish->setStatus(Fish::STATUS_MATCHED);
        // No fish is trapped at this point, so a single free one is enough to keep the level
        // going; matched ones still floating out do not count.
        for (auto& f : Fish::list())
            if (f->status() == Fish::STATUS_FREE) return;
        levelCleared();
        return;
    }
    GameManager::I()->startSound(S_HIT);
    addScore(gs->subScoreCount);
    timer_->addTime(gs->subTimeCount);  // a negative give-back: the clock runs on by 5 s, up to its total
    trapped->setStatus(Fish::STATUS_FREE);
}

void SceneGame::levelCleared() {
    stopPlay();
    // step_ rises only in nextLevel, so here it is still the number of the level just cleared.
    if (step_ >= LAST_LEVEL) {
        endRound(true, WIN_END_DELAY_MS, classOf<SceneEnd>());
    } else {
        setTimeout(NEXT_LEVEL_DELAY_MS, [this] { nextLevel(); });
    }
}

void SceneGame::addScore(int v) {
    SceneGameBase::addScore(v);
    GameController::I()->showScoreEffect(*content_, v, AppVO::CENTER_POINT());
}

void SceneGame::pauseMovers() {
    for (auto& f : Fish::list()) f->stopSwim();
}

void SceneGame::resumeMovers() {
    // Matched fish are left out: they are on their way out and must not swim again.
    for (auto& f : Fish::list())
        if (f->status() == Fish::STATUS_FREE || f->status() == Fish::STATUS_TRAPPED) f->playSwim();
}

void SceneGame::destory() {
    if (destored_) return;
    // A zero id means created has not registered the press listener.
    if (pressId_) unlisten(content_, pressId_);
    pressId_ = 0;
    clearAll();
    if (tirtle_) tirtle_->destory();
    if (uiLevel_) uiLevel_->destory();
    SceneGameBase::destory();
}

}  // namespace shellop
