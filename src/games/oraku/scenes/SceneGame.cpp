/*
 * Runs a round of the pair-matching table, from laying out the cards to the hand-over to the end
 * scene. created reads the card positions of all levels before the first deal, which looks them up
 * by level_, and hands beginRound the step that starts play. The cards report through the hub:
 * SELECT_POKER leads to select, which links the second card to the first, and CHECK_POKER leads to
 * check, which judges that link. A cleared table goes through levelCleared back to deal, and the
 * clock is not reset in between.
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

// The result has one entry per requested frame, empty when the clip is null or too short, so a
// level number stays a valid index. Timeline frames count from 1, and the clip has to stand on a
// frame before its children are that frame's markers.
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
        // MAX_CARDS is even, so the cut keeps pairs whole: 23 markers become 22 above and 20 here.
        if (layout.size() > static_cast<size_t>(MAX_CARDS)) layout.resize(MAX_CARDS);
        if (layout.empty()) rt::Log::print("oraku: level " + std::to_string(i) + " has no card positions");
        out.push_back(std::move(layout));
    }
    return out;
}

SceneGame::SceneGame()
    : SceneGameBase("oraku.scene_game", roundStateOf<GameSingleton>,
                    TimeOver{false, TIME_OVER_DELAY_MS, classOf<SceneEnd>()}) {}

void SceneGame::created() {
    SceneGameBase::created();
    auto gs = GameSingleton::I();

    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("level_mc")))
        levelScore_ = std::make_unique<UIScore>(target, "b_num2");
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        auto score = std::make_unique<UIScore>(target, "b_num1");
        score->setScore(0);
        setScoreDisplay(std::move(score));
    }
    clock_ = construct<Clock>(clipChild("timer"));
    clock_->totalTime = static_cast<unsigned>(gs->totalTime);
    clock_->resetTimer();
    setClock(clock_);
    timeEffect_ = construct<TimeEffect>(clipChild("timeEffect"));

    auto points = clipChild("point_mc");
    layouts_ = readLayouts(points, TOTAL_LEVEL);
    if (points) points->removeFromParent();
    containerPoker_ = std::dynamic_pointer_cast<rt::Container>(getChildByName("containerPoker"));
    if (!containerPoker_) {
        rt::Log::print("oraku: scene_game has no containerPoker, cards go on the scene");
        containerPoker_ = content_;
    }

    // The first table is laid without starting play. deal needs the layouts, the container and the
    // level display set above.
    deal(false);
    beginRound(S_BG, [this] { startLevel(); });
}

void SceneGame::addListeners() {
    SceneGameBase::addListeners();
    addListener(GameSingleton::SELECT_POKER, [this](GameEvent& e) {
        if (auto p = PokerVO::of(e)) select(p);
    });
    addListener(GameSingleton::CHECK_POKER, [this](GameEvent& e) {
        if (auto p = PokerVO::of(e)) check(p);
    });
}

void SceneGame::removeListeners() {
    removeListener(GameSingleton::SELECT_POKER);
    removeListener(GameSingleton::CHECK_POKER);
    SceneGameBase::removeListeners();
}

void SceneGame::deal(bool start) {
    clearPokers();
    if (levelScore_) levelScore_->setScore(level_);
    if (auto st = state()) st->level = level_;
    const auto& layout = layouts_.at(static_cast<size_t>(level_ - 1));
    const size_t n = layout.size();
    std::vector<int> kinds = MyMaths::randomAry(MyMaths::createOrderNumberList(1, GameSingleton::I()->totalType));
    // One kind fills two places, so 12 points take 6 kinds and a deck of 12. With fewer kinds than
    // that the deck is shorter and the last points stay empty; it cannot outgrow layout.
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
    // The call may come from a delayed deal, by which time the round can have ended.
    if (isOver()) return;
    GameManager::I()->startSound(S_LEVEL);
    startPlay();
}

void SceneGame::select(const std::shared_ptr<Poker>& p) {
    // Only a face-down card counts, so a second tap on first_ cannot pair it with itself.
    if (!playing() || p->status() != Poker::FACE_DOWN) return;
    GameManager::I()->startSound(S_FAN);
    if (!first_) {
        p->setStatus(Poker::TURN_UP_1);
        first_ = p;
        return;
    }
    // The pair closes now: the next tap opens a new one while this one is still turning.
    p->setPartner(first_);
    p->setStatus(Poker::TURN_UP_1);
    first_.reset();
}

void SceneGame::check(const std::shared_ptr<Poker>& p) {
    // select gives a partner only to the second card of a pair, so a report from the first ends
    // here.
    auto a = p->partner();
    if (!a || clock_->isOver() || isOver()) return;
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
        // Both cards were set to VANISH above, so the last pair already counts as gone.
        bool cleared = std::all_of(pokers_.begin(), pokers_.end(),
                                   [](const std::shared_ptr<Poker>& c) { return c->status() == Poker::VANISH; });
        if (cleared) levelCleared();
        return;
    }
    GameManager::I()->startSound(S_NO_MATCH);
    a->setStatus(Poker::TURN_DOWN_1);
    p->setStatus(Poker::TURN_DOWN_1);
    a->setPartner(nullptr);
    p->setPartner(nullptr);
}

void SceneGame::levelCleared() {
    stopPlay();
    // Clearing level 8 makes this 9 and wins; the round state keeps the 8 that deal wrote.
    ++level_;
    if (level_ > TOTAL_LEVEL) {
        endRound(true, WIN_DELAY_MS, classOf<SceneEnd>());
        return;
    }
    clock_->addTime(GameSingleton::I()->addTimeCount);
    timeEffect_->show();
    setTimeout(NEXT_LEVEL_DELAY_MS, [this] { deal(true); });
}

void SceneGame::addScore(int v, rt::Point at) {
    SceneGameBase::addScore(v);
    GameController::I()->showScoreEffect(*content_, v, at, SCORE_RISE);
}

void SceneGame::clearPokers() {
    // A half-open pair must not carry over, or the next tap would be linked to a card of the old
    // table.
    first_.reset();
    for (auto& p : pokers_) p->dispose();
    pokers_.clear();
}

void SceneGame::destory() {
    if (destored_) return;
    if (timeEffect_) timeEffect_->destory();
    clearPokers();
    if (levelScore_) levelScore_->destory();
    SceneGameBase::destory();
}

}  // namespace oraku
