/*
 * Runs a play from the first deal to the end scene. created reads the layouts, deals level 1 and
 * leaves startLevel to the ready countdown. From then on the cards drive it by events:
 * SELECT_POKER turns a card and ties every second one to first_, and CHECK_POKER judges the pair.
 * playing_ gates taps and the clock, while over_ marks the end and blocks later starts and checks.
 * GameSingleton carries the score and the outcome on to the end scene.
 */
#include "games/oraku/scenes/SceneGame.h"

#include <algorithm>
#include <cmath>

#include "games/oraku/GameSingleton.h"
#include "games/oraku/parts/EffectStar.h"
#include "games/oraku/scenes/SceneEnd.h"
#include "games/oraku/vo/PokerVO.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/Log.h"

namespace oraku {

using namespace gamebase;

// Each frame of the clip is a level and each child a marker for one card. The result has one entry
// per requested frame, empty where the clip is missing or too short, so deal can index it by
// level.
std::vector<std::vector<rt::Point>> SceneGame::readLayouts(const rt::ClipPtr& points, int frames) {
    std::vector<std::vector<rt::Point>> out;
    for (int i = 1; i <= frames; ++i) {
        std::vector<rt::Point> layout;
        if (points && i <= points->totalFrames()) {
            points->gotoAndStop(i);
            for (int c = 0; c < points->numChildren(); ++c) {
                auto m = points->getChildAt(c);
                layout.push_back({std::trunc(m->x), std::trunc(m->y)});
            }
        }
        // A card needs its partner: an odd marker is dropped, and no more than the kinds allow.
        if (layout.size() % 2) layout.pop_back();
        // With 25 markers the odd one goes first and 24 are cut to 20, so the count stays even.
        if (layout.size() > static_cast<size_t>(MAX_CARDS)) layout.resize(MAX_CARDS);
        if (layout.empty()) rt::Log::print("oraku: level " + std::to_string(i) + " has no card positions");
        out.push_back(std::move(layout));
    }
    return out;
}

void SceneGame::created() {
    UISceneBase::created();
    auto gs = GameSingleton::I();
    gs->gameScore = 0;
    gs->win = false;

    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("level_mc")))
        levelScore_ = std::make_unique<UIScore>(target, "b_num2");
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        score_ = std::make_unique<UIScore>(target, "b_num1");
        score_->setScore(0);
    }
    clock_ = construct<Clock>(clipChild("timer"));
    clock_->totalTime = static_cast<unsigned>(gs->totalTime);
    clock_->resetTimer();
    timeEffect_ = construct<TimeEffect>(clipChild("timeEffect"));

    auto points = clipChild("point_mc");
    layouts_ = readLayouts(points, TOTAL_LEVEL);
    if (points) points->removeFromParent();
    containerPoker_ = std::dynamic_pointer_cast<rt::Container>(getChildByName("containerPoker"));
    if (!containerPoker_) {
        rt::Log::print("oraku: scene_game has no containerPoker, cards go on the scene");
        containerPoker_ = content_;
    }

    // The first cards lie on the table during the countdown but take no taps until startLevel.
    GameManager::I()->canClick = false;
    deal(false);
    GameController::I()->readyStart(guard([this] { startLevel(); }));
    GameManager::I()->startBGSound(S_BG);
}

void SceneGame::addListeners() {
    UISceneBase::addListeners();
    addListener(GameSingleton::SELECT_POKER, [this](GameEvent& e) {
        if (auto p = PokerVO::of(e)) select(p);
    });
    addListener(GameSingleton::CHECK_POKER, [this](GameEvent& e) {
        if (auto p = PokerVO::of(e)) check(p);
    });
    addListener(GameEvent::TIME_OVER, [this](GameEvent&) { timeOver(); });
}

void SceneGame::removeListeners() {
    removeListener(GameSingleton::SELECT_POKER);
    removeListener(GameSingleton::CHECK_POKER);
    removeListener(GameEvent::TIME_OVER);
    UISceneBase::removeListeners();
}

// Lays out level_: shuffled kinds are cut to half the number of points, each is doubled, and the
// shuffled deck fills the points in order. With 12 points, 6 kinds give 12 cards. With start false
// the caller must see to startLevel itself.
void SceneGame::deal(bool start) {
    clearPokers();
    if (levelScore_) levelScore_->setScore(level_);
    const auto& layout = layouts_.at(static_cast<size_t>(level_ - 1));
    const size_t n = layout.size();
    std::vector<int> kinds = MyMaths::randomAry(MyMaths::createOrderNumberList(1, GameSingleton::I()->totalType));
    // With fewer kinds than pairs, the deck is shorter than the layout and the last points stay
    // empty.
    kinds.resize(std::min(kinds.size(), n / 2));
    std::vector<int> deck;
    for (int k : kinds) deck.insert(deck.end(), {k, k});
    deck = MyMaths::randomAry(deck);
    for (size_t i = 0; i < deck.size(); ++i) {
        auto p = GameSingleton::getPoker(deck[i]);
        p->init();
        p->setPosition(layout[i]);
        containerPoker_->addChild(p->content());
        pokers_.push_back(std::move(p));
    }
    if (start) startLevel();
}

void SceneGame::startLevel() {
    if (over_) return;
    GameManager::I()->startSound(S_LEVEL);
    GameManager::I()->canClick = true;
    playing_ = true;
    // Under a pause the clock waits; resumeGame starts it, as playing_ is already set.
    if (!paused_) clock_->startTimer();
}

void SceneGame::select(const std::shared_ptr<Poker>& p) {
    // The face-down test also keeps the waiting first card from being paired with itself.
    if (!playing_ || p->status() != Poker::FACE_DOWN) return;
    GameManager::I()->startSound(S_FAN);
    if (!first_) {
        // This card has no partner, so it turns up and waits without asking for a check.
        p->setStatus(Poker::TURN_UP_1);
        first_ = p;
        return;
    }
    // The pair closes now: the next tap opens a new one while this one is still turning.
    p->setPartner(first_);
    p->setStatus(Poker::TURN_UP_1);
    first_.reset();
}

// Judges the pair that p closes. A match fades both cards and scores; otherwise both turn back
// down.
void SceneGame::check(const std::shared_ptr<Poker>& p) {
    auto a = p->partner();
    // The clock is asked as well as over_, so a pair that finishes turning after the time ran out
    // scores nothing, even if timeOver has not run yet.
    if (!a || clock_->isOver() || over_) return;
    auto gs = GameSingleton::I();
    if (a->id == p->id) {
        GameManager::I()->startSound(S_MATCH);
        for (auto& c : {a, p}) {
            c->setStatus(Poker::VANISH);
            auto star = GameSingleton::getStar();
            star->setPosition(MyMaths::changeCoorTo(*c->content(), *content_));
            star->startEffect(STAR_MOTION);
            addChild(star->content());
        }
        p->setPartner(nullptr);
        addScore(gs->score, MyMaths::changeCoorTo(*p->content(), *content_));
        // The pair just matched already has VANISH, so the level counts as cleared while its last
        // cards are still fading.
        bool cleared = std::all_of(pokers_.begin(), pokers_.end(),
                                   [](const std::shared_ptr<Poker>& c) { return c->status() == Poker::VANISH; });
        if (cleared) levelCleared();
        return;
    }
    GameManager::I()->startSound(S_NO_MATCH);
    a->setStatus(Poker::TURN_DOWN_1);
    p->setStatus(Poker::TURN_DOWN_1);
    // Both cards are let go, so that each can be tapped again and join a new pair.
    a->setPartner(nullptr);
    p->setPartner(nullptr);
}

void SceneGame::levelCleared() {
    GameManager::I()->canClick = false;
    playing_ = false;
    clock_->stopTimer();
    ++level_;
    // After level 8 level_ is 9, one past the layouts, so the win must return before a deal is
    // scheduled: layouts_.at(8) would throw.
    if (level_ > TOTAL_LEVEL) {
        over_ = true;
        GameSingleton::I()->win = true;
        setTimeout(WIN_DELAY_MS, [] { GameController::I()->showScene<SceneEnd>(); });
        return;
    }
    clock_->addTime(GameSingleton::I()->addTimeCount);
    timeEffect_->show();
    // playing_ stays false during this wait, so select refuses taps and resumeGame leaves the
    // clock stopped until deal(true) starts the level.
    setTimeout(NEXT_LEVEL_DELAY_MS, [this] { deal(true); });
}

void SceneGame::addScore(int v, rt::Point at) {
    auto gs = GameSingleton::I();
    // The total stops at zero: 30 with a v of -50 gives 0, while the effect below still gets -50.
    gs->gameScore = std::max(0, gs->gameScore + v);
    if (score_) score_->setScore(gs->gameScore, 0, true, 1);
    GameController::I()->showScoreEffect(*content_, v, at, SCORE_RISE);
}

void SceneGame::timeOver() {
    // A win has set over_ too, so a late TIME_OVER cannot turn it into a loss.
    if (over_) return;
    over_ = true;
    playing_ = false;
    GameManager::I()->canClick = false;
    clock_->stopTimer();
    GameSingleton::I()->win = false;
    setTimeout(TIME_OVER_DELAY_MS, [] { GameController::I()->showScene<SceneEnd>(); });
}

void SceneGame::pauseGame() {
    // playing_ is left as it is, because resumeGame needs it to tell whether the clock should run.
    paused_ = true;
    clock_->stopTimer();
}

void SceneGame::resumeGame() {
    paused_ = false;
    // Only a level in play has a running clock: not the countdown, a cleared level's pause or the end.
    if (playing_) clock_->startTimer();
}

void SceneGame::clearPokers() {
    // A first card kept from the old deal would be paired with the next level's first tap.
    first_.reset();
    for (auto& p : pokers_) p->dispose();
    pokers_.clear();
}

// Takes down the scene's own parts before the base. The null tests allow for parts that were never
// built.
void SceneGame::destory() {
    if (destored_) return;
    GameManager::I()->stopSound(S_BG);
    if (timeEffect_) timeEffect_->destory();
    if (clock_) clock_->destory();
    clearPokers();
    if (levelScore_) levelScore_->destory();
    if (score_) score_->destory();
    UISceneBase::destory();
}

}  // namespace oraku
