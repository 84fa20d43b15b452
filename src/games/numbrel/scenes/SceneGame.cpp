/*
 * Deals each puzzle, turns drops into combinations and moves on when a lone bottle of 24 is left.
 * A drop that fills a pot closes taps and sets a delay; combine() then swaps the two operands for
 * one new bottle, which flies home and reopens play, or leads through solved() to the next deal or
 * the end scene. The steps share one delay, so each callback clears it before going on. Every deal
 * and every unsolved combination is saved in stepVOList_, whose last entry undo() drops to rebuild
 * the table from the one before.
 */
#include "games/numbrel/scenes/SceneGame.h"

#include <algorithm>
#include <cmath>

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/parts/EffectSmoke.h"
#include "games/numbrel/scenes/SceneEnd.h"
#include "games/numbrel/vo/BottleVO.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/MyMaths.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/Log.h"

namespace numbrel {

using namespace gamebase;

namespace {
std::shared_ptr<Bottle> bottleOf(const GameEvent& e) {
    auto* vo = BottleVO::read(e.data);
    return vo ? vo->bottle : nullptr;
}
bool overlap(const rt::Rect& a, const rt::Rect& b) {
    // The comparisons are strict, so rectangles that only touch do not overlap: spans 0 to 10 and
    // 10 to 20 give no hit.
    return !a.empty() && !b.empty() && a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}
}  // namespace

SceneGame::SceneGame()
    : SceneGameBase("numbrel.scene_game", roundStateOf<GameSingleton>,
                    TimeOver{false, LOSE_END_DELAY_MS, classOf<SceneEnd>()}) {}

void SceneGame::created() {
    SceneGameBase::created();
    auto gs = GameSingleton::I();
    // Must come before the first deal, which reads the puzzle order that this shuffles.
    gs->reset();

    containerBottle = std::dynamic_pointer_cast<rt::Container>(getChildByName("containerBottle"));
    if (!containerBottle) {
        rt::Log::print("numbrel: scene_game has no containerBottle");
        containerBottle = std::make_shared<rt::Container>();
        addChild(containerBottle);
    }
    prev_btn = construct<UIButton>(clipChild("prev_btn"));
    prev_btn->onClick([this] { undo(false); });
    reset_btn = construct<UIButton>(clipChild("reset_btn"));
    reset_btn->onClick([this] { undo(true); });

    // The markers only carry the deal positions, so they leave the display once these are read.
    for (auto& marker : MyMaths::buildList(*content_, "bp", 1)) {
        pointList_.push_back({std::round(marker->x), std::round(marker->y)});
        marker->removeFromParent();
    }
    int id = 0;
    for (auto& c : MyMaths::buildList(*content_, "pot", 1)) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(c);
        if (!clip) continue;
        auto pot = construct<Pot>(clip);
        // The id picks the operation, so the order of the pots in the skin matters: the first
        // adds, the second subtracts, then multiply and divide. A skipped child uses up no id.
        pot->init(++id, *containerBottle);
        potList_.push_back(pot);
    }

    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        auto score = std::make_unique<UIScore>(target, "b_num1");
        score->spacing = SCORE_SPACING;
        score->setPro(0, 0, SCORE_SCALE);
        score->setScore(0);
        setScoreDisplay(std::move(score), 0, SCORE_COUNT_SECONDS);
    }
    clock_ = construct<Clock>(clipChild("timer"));
    clock_->totalTime = static_cast<unsigned>(gs->totalTime);
    clock_->resetTimer();
    setClock(clock_);

    // The first table is dealt with taps closed; start() opens play when the round begins.
    GameManager::I()->canClick = false;
    showQuestion(false);
    beginRound(S_BG, [this] { start(); });
}

void SceneGame::addListeners() {
    SceneGameBase::addListeners();
    addListener(GameSingleton::START_DRAG, [this](GameEvent& e) {
        if (auto b = bottleOf(e)) onStartDrag(b);
    });
    addListener(GameSingleton::STOP_DRAG, [this](GameEvent& e) {
        if (auto b = bottleOf(e)) onStopDrag(b);
    });
}

void SceneGame::removeListeners() {
    removeListener(GameSingleton::START_DRAG);
    removeListener(GameSingleton::STOP_DRAG);
    SceneGameBase::removeListeners();
}

void SceneGame::start() {
    if (isOver()) return;
    startPlay();
}

void SceneGame::halt() {
    clearDelay();
    stopPlay();
    // endDrag() sends no STOP_DRAG, so the bottle is let go without being dropped into a pot.
    if (dragBottle_) {
        dragBottle_->endDrag();
        dragBottle_.reset();
    }
}

void SceneGame::roundEnded() { halt(); }

// --- dealing -------------------------------------------------------------------------------------

void SceneGame::showQuestion(bool play) {
    clearTable();
    stepVOList_.clear();
    auto gs = GameSingleton::I();
    // step_ counts from 1, so puzzle 1 is entry 0.
    const auto& puzzle = gs->numList.at(static_cast<size_t>(step_ - 1));
    auto nums = MyMaths::randomAry(std::vector<int>(puzzle.begin(), puzzle.end()));
    // Skins are shuffled apart from the numbers, so a skin tells nothing about its value. Skin 5
    // is left for combined bottles.
    auto ids = MyMaths::randomAry(std::vector<int>{1, 2, 3, 4});
    if (pointList_.size() < nums.size()) rt::Log::print("numbrel: scene_game has fewer than four deal markers");
    for (size_t i = 0; i < nums.size(); ++i)
        addBottle(ids[i], Fraction(nums[i]), i < pointList_.size() ? pointList_[i] : rt::Point{});
    // The deal becomes the first saved state, the one undo() never removes.
    saveStep();
    if (play) startPlay();
}

void SceneGame::addBottle(int id, const Fraction& v, rt::Point home) {
    auto b = GameSingleton::getBottle(id);
    b->init(v);
    b->setPosition(home);
    b->initPoint = home;
    containerBottle->addChild(b->content());
    bottleList_.push_back(b);
}

void SceneGame::clearTable() {
    // Slots are emptied before the bottles go back to the pool, so no pot keeps a bottle that may
    // be dealt again.
    for (auto& p : potList_) p->clearBottles();
    if (dragBottle_) dragBottle_->endDrag();
    dragBottle_.reset();
    auto all = std::move(bottleList_);
    bottleList_.clear();
    for (auto& b : all) b->dispose();
}

void SceneGame::saveStep() {
    std::vector<StepVO> s;
    // The home is saved rather than the current place, so a bottle resting in a pot comes back at
    // its home after an undo.
    for (auto& b : bottleList_) s.push_back(StepVO{b->id, b->count(), b->initPoint.value_or(b->position())});
    stepVOList_.push_back(std::move(s));
}

// --- drag and drop -------------------------------------------------------------------------------

void SceneGame::onStartDrag(const std::shared_ptr<Bottle>& b) { dragBottle_ = b; }

void SceneGame::onStopDrag(const std::shared_ptr<Bottle>& b) {
    dragBottle_.reset();
    dropBottle(b);
}

void SceneGame::dropBottle(const std::shared_ptr<Bottle>& b) {
    if (std::find(bottleList_.begin(), bottleList_.end(), b) == bottleList_.end()) return;
    const rt::Rect area = b->content()->getBounds(nullptr);
    std::shared_ptr<Pot> hitPot;
    int hitSlot = 0;
    for (auto& pot : potList_) {
        for (size_t i = 0; i < pot->posList.size(); ++i) {
            if (!overlap(pot->posList[i]->getBounds(nullptr), area)) continue;
            hitPot = pot;
            hitSlot = static_cast<int>(i) + 1;
            // This leaves only the slot loop: within one pot the first slot hit counts, but a
            // later pot that is also hit replaces an earlier one.
            break;
        }
    }
    if (!hitPot) {
        if (auto held = b->pot.lock()) held->removeBottle(*b);
        b->goBack();
        return;
    }
    hitPot->pushBottle(hitSlot, b);
    if (!hitPot->isFull()) return;
    // Taps stay closed during the wait, so neither operand can be pulled out before combine()
    // runs.
    GameManager::I()->canClick = false;
    std::weak_ptr<Pot> w = hitPot;
    setDelay(COMBINE_DELAY_MS, [this, w] {
        delay = {};
        if (auto pot = w.lock()) combine(pot);
    });
}

// --- combining -----------------------------------------------------------------------------------

void SceneGame::combine(const std::shared_ptr<Pot>& pot) {
    // The slot order matters for subtraction and division: 8 in slot 1 and 3 in slot 2 give 5 or
    // 8/3.
    auto a = pot->bottleAt(1), b = pot->bottleAt(2);
    if (!a || !b) {
        startPlay();
        return;
    }
    auto value = pot->calculate(a->count(), b->count());
    if (!value) {
        // No value (a division by zero): nothing is made; the divisor goes home and play goes on.
        rt::Log::print("numbrel: " + a->count().toString() + " and " + b->count().toString() + " make no value in pot " +
                       std::to_string(pot->id));
        // The left operand keeps its slot, so another right operand can be tried at once.
        pot->removeBottle(*b);
        b->goBack();
        startPlay();
        return;
    }
    GameManager::I()->startSound(S_COMBINE);
    // The new bottle takes over the left operand's home, which has to be read before that bottle
    // is disposed of.
    const rt::Point home = a->initPoint.value_or(a->position());
    auto made = GameSingleton::getBottle(NEW_BOTTLE_ID);
    made->init(*value);
    made->setPosition(pot->center());
    made->initPoint = home;
    containerBottle->addChild(made->content());
    bottleList_.push_back(made);
    GameController::I()->showEffect(classOf<EffectSmoke>(), pot->center());

    // The local pointers a and b keep both operands alive while the pot and the list let go of
    // them.
    pot->clearBottles();
    std::erase(bottleList_, a);
    std::erase(bottleList_, b);
    a->dispose();
    b->dispose();

    // Four bottles become one after three combinations. The test is exact even through fractions:
    // 3 - 8/3 = 1/3, and 8 / (1/3) = 24. A last bottle of another value is saved like any step, so
    // the player can undo it.
    const bool done = bottleList_.size() == 1 && made->count() == Fraction(TARGET);
    if (!done) saveStep();
    std::weak_ptr<Bottle> w = made;
    setDelay(FLY_DELAY_MS, [this, w, done] {
        delay = {};
        auto m = w.lock();
        if (!m) return;
        if (done) {
            // No landing callback here: taps must stay closed until the next deal.
            m->goBack();
            solved();
        } else {
            flyHome(m);
        }
    });
}

void SceneGame::flyHome(const std::shared_ptr<Bottle>& b) {
    b->goBack(guard([this] {
        // A landing after the round is over, or while another step is pending, must not reopen
        // play.
        if (!isOver() && !delay) startPlay();
    }));
}

// --- solving -------------------------------------------------------------------------------------

void SceneGame::solved() {
    GameManager::I()->startSound(S_CLEAR_LEVEL);
    halt();
    auto gs = GameSingleton::I();
    addScore(gs->addScoreCount);
    if (step_ >= PUZZLE_COUNT) {
        endRound(true, WIN_END_DELAY_MS, classOf<SceneEnd>());
        return;
    }
    // The step moves on now, but the solved table stays in view until the delay ends.
    ++step_;
    setDelay(NEXT_DELAY_MS, [this] {
        delay = {};
        showQuestion(true);
    });
}

// --- undo and restart ----------------------------------------------------------------------------

void SceneGame::undo(bool toDeal) {
    // With one saved state the table has no combination to take back, so the tap costs nothing.
    // Otherwise both buttons cost the same 50 points, however many steps are dropped.
    if (!GameManager::I()->canClick || stepVOList_.size() <= 1) return;
    GameManager::I()->startSound(S_CLICK);
    addScore(GameSingleton::I()->subScoreCount);
    clearTable();
    if (toDeal)
        stepVOList_.resize(1);
    else
        stepVOList_.pop_back();
    // After two combinations there are three states: one step back rebuilds the second, a restart
    // the first. addBottle() saves nothing, so the list being walked does not change.
    for (auto& s : stepVOList_.back()) addBottle(s.bottleID, s.bottleCount, s.bottlePosition);
}

void SceneGame::addScore(int v) {
    SceneGameBase::addScore(v);
    GameController::I()->showScoreEffect(*content_, v, AppVO::CENTER_POINT());
}

void SceneGame::pauseMovers() {
    // A drag does not hang on the finger behind the exit box: the bottle goes home.
    if (auto b = std::move(dragBottle_)) {
        // endDrag() tells no one, so the slot is freed and the flight home started here instead of
        // in dropBottle().
        b->endDrag();
        if (auto held = b->pot.lock()) held->removeBottle(*b);
        b->goBack();
    }
}

void SceneGame::destory() {
    if (destored_) return;
    if (prev_btn) prev_btn->destory();
    if (reset_btn) reset_btn->destory();
    // Needs the pots still alive, since it empties their slots, and returns the bottles to the
    // pool before the scene goes.
    clearTable();
    for (auto& p : potList_) p->destory();
    potList_.clear();
    SceneGameBase::destory();
}

}  // namespace numbrel
