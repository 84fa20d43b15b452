/*
 * Runs the claw game's levels: it fills four rows with swimmers, turns presses into claw shots and
 * scores what the claw brings in. Swimmers and claw report through events, and each one that
 * leaves or is caught is replaced on its row, unless the catch passes the level. Passing shows a
 * banner whose callback either sets up the next level or opens the end scene. Score and caught ids
 * run on across levels, while the water and the timer are reset for each.
 */
#include "games/clawbee/scenes/SceneGame.h"

#include <algorithm>

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/parts/EffectPassLevel.h"
#include "games/clawbee/parts/Rubbish.h"
#include "games/clawbee/scenes/SceneEnd.h"
#include "games/clawbee/scenes/SceneLose.h"
#include "games/clawbee/vo/FishVO.h"
#include "games/clawbee/vo/NewFishVO.h"
#include "games/clawbee/vo/ScoreListVO.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/MyMaths.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Log.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

namespace clawbee {

using namespace gamebase;

namespace {
// A missing holder is logged and replaced by a container that is not on the display, so the result
// is never null and callers can set digits without a test.
std::unique_ptr<UIScore> digitsOn(const UIGameBase& scene, const char* name, const char* glyph) {
    auto target = std::dynamic_pointer_cast<rt::Container>(scene.getChildByName(name));
    if (!target) {
        rt::Log::print(std::string("clawbee: the game scene lacks ") + name);
        target = std::make_shared<rt::Container>();
    }
    return std::make_unique<UIScore>(target, glyph);
}
}  // namespace

SceneGame::SceneGame()
    : SceneGameBase("clawbee.scene_game", roundStateOf<GameSingleton>,
                    TimeOver{false, LOSE_DELAY_MS, classOf<SceneLose>()}) {}

void SceneGame::created() {
    SceneGameBase::created();
    // The list is static and outlives a scene, so it is emptied before this one adds swimmers.
    Fish::list().clear();
    auto gs = GameSingleton::I();
    containerFish_ = clipChild("containerFish");
    if (!containerFish_) {
        rt::Log::print("clawbee: the game scene lacks containerFish");
        containerFish_ = std::make_shared<rt::Clip>();
        addChild(containerFish_);
    }
    containerFish_->mouseEnabled = containerFish_->mouseChildren = false;

    uiLevel_ = digitsOn(*this, "level_mc", "b_num2");
    auto score = digitsOn(*this, "score_mc", "b_num1");
    score->align = UIScore::ALIGN_RIGHT;
    score->spacing = SCORE_SPACING;
    uiTargetScore_ = digitsOn(*this, "targetScore_mc", "b_num1");
    uiTargetScore_->align = UIScore::ALIGN_LEFT;
    uiTargetScore_->spacing = SCORE_SPACING;
    score->setScore(0, SCORE_DIGITS);
    // Ownership of the score digits passes to the base class here, so they are set up beforehand,
    // and destory below handles just the level and target digits.
    setScoreDisplay(std::move(score), SCORE_DIGITS, COUNT_SECONDS);

    timer_ = construct<Clock2>(clipChild("timer"), "b_num1", TIMER_SPACING, true);
    timer_->setTotalTime(gs->totalTime);
    setClock(timer_);
    tibo_ = construct<Tibo>(clipChild("tibo"));

    bounds_ = GameManager::I()->getBoundsByClip(getChildByName("range"), true);
    // Four rows have three gaps: a height of 300 puts them 0, 100, 200 and 300 below the top
    // bound. The division drops fractions, so the last row may lie slightly above the bottom
    // bound.
    const int spacing = static_cast<int>(bounds_.height() / (ROWS - 1));
    lineYList_.clear();
    for (int i = 0; i < ROWS; ++i) lineYList_.push_back(static_cast<int>(bounds_.bUp + i * spacing));
    scratch_.reserve(16);

    // clawHandler ignores presses and releases while this is false, so the claw cannot be shot
    // during the opening.
    GameManager::I()->canClick = false;
    step_ = 1;
    showQuestion();
    beginRound(S_BG, [this] { startGame(); });
}

void SceneGame::addListeners() {
    SceneGameBase::addListeners();
    addListener(GameSingleton::SHOW_NEW_FISH, [this](GameEvent& e) {
        auto* vo = NewFishVO::read(e.data);
        if (vo && !isOver()) addFish(vo->posID, vo->direction);
    });
    addListener(GameSingleton::GET_FISH, [this](GameEvent& e) {
        auto* vo = FishVO::read(e.data);
        if (vo && vo->fish) getFish(vo->fish);
    });
    listen(content_, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { clawHandler(true); });
    // The release is heard on the stage, so letting go outside the scene's content still pulls the
    // claw back.
    if (auto stage = AppVO::STAGE.lock())
        listen(stage, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { clawHandler(false); });
}

void SceneGame::removeListeners() {
    removeListener(GameSingleton::SHOW_NEW_FISH);
    removeListener(GameSingleton::GET_FISH);
    unlistenAll(content_.get());
    SceneGameBase::removeListeners();  // the stage's listeners too
}

void SceneGame::clawHandler(bool press) {
    if (!GameManager::I()->canClick || !tibo_) return;
    if (press)
        tibo_->shoot();
    else
        tibo_->pullBack();
}

// Step 1 reads entry 0. The clamp keeps a step beyond the table on its last entry, and an empty
// table gives a target of 0.
int SceneGame::targetScore() const {
    auto gs = GameSingleton::I();
    const auto& levels = gs->levelList;
    if (levels.empty()) return 0;
    size_t i = static_cast<size_t>(std::clamp(step_, 1, static_cast<int>(levels.size())) - 1);
    return levels[i].targetScore;
}

void SceneGame::addFish(int row, int direction) {
    if (row < 0 || row >= ROWS) return;
    auto gs = GameSingleton::I();
    // With showFishPer at 70, a draw below 70 gives a fish. Rubbish is also ruled out while no
    // real fish swims, so the water always offers something worth catching; the first row of a
    // level therefore gets a fish.
    bool fish = MyMaths::getRandom(0, 100) < gs->showFishPer || Fish::fishCount() == 0;
    auto f = fish ? GameSingleton::getFish(static_cast<int>(MyMaths::getRandom(1, Fish::KINDS, true)))
                  : GameSingleton::getRubbish(static_cast<int>(MyMaths::getRandom(1, Rubbish::KINDS, true)));
    f->init(bounds_, row, lineYList_[static_cast<size_t>(row)], direction);
    // init starts the animation, so a swimmer added during a pause has to be stopped again.
    if (paused()) f->pauseAnimation();
    containerFish_->addChild(f->content());
}

// Scores a catch and decides what follows. The row is read from the catch, and its replacement may
// swim either way, unlike the one for a swimmer that left, which takes the opposite direction.
// Just real fish enter scoreList_; rubbish changes the score alone.
void SceneGame::getFish(const std::shared_ptr<Fish>& f) {
    if (isOver()) return;
    auto gs = GameSingleton::I();
    const int row = f->posID;
    const int anyDirection = MyMaths::probability(50) ? 1 : -1;
    if (f->isFish) {
        GameManager::I()->startSound(S_RIGHT);
        scoreList_.push_back(f->id);
        tibo_->setHappy();
        GameController::I()->showStar(rt::Point{tibo_->x(), tibo_->y() + STAR_BELOW_TIBO});
        // Must come before the target test, which reads the updated gameScore; a catch that lands
        // exactly on the target passes the level.
        addScore(f->score);
        // One banner per level: a catch landing while it is on its way only refills its row.
        if (!passing_ && gs->gameScore >= targetScore())
            passLevel();
        else
            addFish(row, anyDirection);
    } else {
        GameManager::I()->startSound(S_WRONG);
        tibo_->setSad();
        addScore(f->score);
        addFish(row, anyDirection);
    }
}

void SceneGame::addScore(int v) {
    SceneGameBase::addScore(v);
    GameController::I()->showScoreEffect(*content_, v);
}

// passing_ stays true until the banner's callback. Without it, a further catch in that time would
// find the score still at the target and start a second banner.
void SceneGame::passLevel() {
    passing_ = true;
    stopPlay();
    GameController::I()->showEffect(classOf<EffectPassLevel>(),
                                    rt::Point{static_cast<float>(AppVO::STAGE_WIDTH) / 2, 0}, {},
                                    PASS_EFFECT_TYPE, guard([this] { levelPassed(); }));
}

void SceneGame::levelPassed() {
    passing_ = false;
    // After level 2 the step becomes 3 and play goes on; after level 5 it becomes 6, which exceeds
    // LEVELS and ends the game.
    ++step_;
    if (step_ > LEVELS) {
        endRound(true);
        // The empty braces initialise the Payload base of the aggregate; the ids go into its own
        // scoreList.
        GameController::I()->showScene<SceneEnd>(ScoreListVO{{}, scoreList_}.wrap());
        return;
    }
    showQuestion();
    startGame();
}

// Prepares a level without starting it. step_ must already hold the new level, since the level
// digits, the shared state and the target are all taken from it.
void SceneGame::showQuestion() {
    disposeAll();
    uiLevel_->setScore(step_);
    if (auto st = state()) st->level = step_;
    uiTargetScore_->setScore(targetScore(), SCORE_DIGITS, true, COUNT_SECONDS);
    timer_->resetTimer();
}

void SceneGame::startGame() {
    if (isOver()) return;
    GameManager::I()->startSound(S_PASS_LEVEL);
    startPlay();
    for (int row = 0; row < ROWS; ++row) addFish(row, ROW_DIRECTIONS[row]);
}

void SceneGame::disposeAll() {
    // The claw's catch is in the water's list too: it goes back to its pool with the others.
    if (tibo_) tibo_->letGo();
    // Each dispose erases its swimmer from Fish::list, which would invalidate a loop running over
    // that list; the copy also keeps the swimmers alive meanwhile.
    scratch_.assign(Fish::list().begin(), Fish::list().end());
    for (auto& f : scratch_) f->dispose();
    scratch_.clear();
    Fish::list().clear();
}

void SceneGame::pauseMovers() {
    // A caught swimmer's animation is already stopped, and resumeAnimation skips it too, so a
    // pause does not set it moving on the claw.
    for (auto& f : Fish::list())
        if (f->status == Fish::STATUS_SWIM) f->pauseAnimation();
}

void SceneGame::resumeMovers() {
    for (auto& f : Fish::list()) f->resumeAnimation();
}

void SceneGame::destory() {
    if (destored_) return;
    // Listeners go first, so no event reaches a scene being taken apart. disposeAll calls letGo on
    // the mascot and so must come before the mascot's own destory.
    removeListeners();
    disposeAll();
    if (tibo_) tibo_->destory();
    if (uiTargetScore_) uiTargetScore_->destory();
    if (uiLevel_) uiLevel_->destory();
    SceneGameBase::destory();
}

}  // namespace clawbee
