/*
 * Runs one round of the mole game. created() builds the score, clock, word board and moles, then
 * hands start() to beginRound, which opens play with the first idiom. From there two events, each
 * carrying a mole, drive the scene: one asks for a character, the other reports a hit. Both are
 * answered from the board's open cells, so the characters handed out and the scoring follow the
 * same list. Filling the last cell schedules the next idiom.
 */
#include "games/bopkin/scenes/SceneGame.h"

#include "games/bopkin/vo/SuslikVO.h"

#include <algorithm>

#include "games/bopkin/GameSingleton.h"
#include "games/bopkin/scenes/SceneEnd.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/MyMaths.h"

namespace bopkin {

using namespace gamebase;

namespace {
std::shared_ptr<Susliks> moleOf(const GameEvent& e) {
    auto* vo = SuslikVO::read(e.data);
    return vo ? vo->mole : nullptr;
}
// The list must not be empty, since size() - 1 would wrap round. Four items and a draw of 0.6 give
// index 2.
template <class T>
const T& pick(const std::vector<T>& list) {
    auto i = static_cast<size_t>(MyMaths::random() * static_cast<double>(list.size()));
    return list[std::min(i, list.size() - 1)];
}
}  // namespace

SceneGame::SceneGame()
    : SceneGameBase("bopkin.scene_game", roundStateOf<GameSingleton>, TimeOver{true, END_DELAY_MS, classOf<SceneEnd>()}) {}

void SceneGame::created() {
    SceneGameBase::created();
    auto gs = GameSingleton::I();
    gs->resetQuestion();

    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        auto score = std::make_unique<UIScore>(target, "b_num1");
        score->setScore(0);
        score->spacing = 23;
        score->setPro(0, 0, 1.2f);
        setScoreDisplay(std::move(score));
    }
    clock_ = construct<Clock>(clipChild("timer"));
    clock_->totalTime = static_cast<unsigned>(gs->totalTime);
    clock_->resetTimer();
    setClock(clock_);
    wordBox_ = construct<WordBox>(clipChild("wordBox"));
    // The search ends at the first missing number, so the skin's moles must be numbered from
    // susliks1 without a gap.
    for (auto& c : MyMaths::buildList(*content_, "susliks", 1))
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(c)) susliks_.push_back(construct<Susliks>(clip));

    beginRound(S_BG, [this] { start(); });
}

void SceneGame::addListeners() {
    SceneGameBase::addListeners();
    addListener(GameSingleton::REQUEST_WORD, [this](GameEvent& e) {
        if (auto m = moleOf(e)) giveWord(*m);
    });
    addListener(GameSingleton::HIT_SUSLIKS, [this](GameEvent& e) {
        if (auto m = moleOf(e)) hit(*m);
    });
}

void SceneGame::removeListeners() {
    removeListener(GameSingleton::REQUEST_WORD);
    removeListener(GameSingleton::HIT_SUSLIKS);
    SceneGameBase::removeListeners();
}

void SceneGame::start() {
    startPlay();
    nextQuestion();
    for (auto& m : susliks_)
        m->setStatus(MyMaths::probability(50) ? Susliks::STATUS_UP : Susliks::STATUS_HOLE);
}

void SceneGame::nextQuestion() {
    GameManager::I()->startSound(S_NEXT_WORD);
    auto gs = GameSingleton::I();
    spareWords_.clear();
    // Decoys: one random character from each of up to ten different bank entries, fewer when the
    // bank is smaller. They may match a hidden character by chance.
    for (auto& w : MyMaths::randomAry(gs->wordList, 10)) {
        auto cs = GameSingleton::chars(w);
        if (!cs.empty()) spareWords_.push_back(pick(cs));
    }
    wordBox_->setQuestion(gs->question());
}

void SceneGame::giveWord(Susliks& mole) {
    auto needed = wordBox_->emptyWords();
    // While cells are open, a needed character comes up at least 65 per cent of the time, and
    // always when there are no decoys. With neither kind left, the mole gets empty data.
    if (!needed.empty() && (MyMaths::probability(65) || spareWords_.empty()))
        mole.setData(pick(needed));
    else if (!spareWords_.empty())
        mole.setData(pick(spareWords_));
    else
        mole.setData(std::any{});
}

void SceneGame::hit(Susliks& mole) {
    if (isOver()) return;
    auto gs = GameSingleton::I();
    auto needed = wordBox_->emptyWords();
    rt::Point at{mole.x(), mole.y() - 200};
    if (std::find(needed.begin(), needed.end(), mole.word()) != needed.end()) {
        GameManager::I()->startSound(S_RIGHT);
        addScore(gs->addScoreCount, at);
        wordBox_->showWord(mole.word());
        mole.setStatus(Susliks::STATUS_RIGHT);
        // Asked again because showWord has just filled a cell. Until the delay ends no cell is
        // open, so a further hit counts as wrong.
        if (wordBox_->emptyWords().empty()) setTimeout(NEXT_DELAY_MS, [this] { nextQuestion(); });
    } else {
        GameManager::I()->startSound(S_WRONG);
        addScore(gs->subScoreCount, at);
        mole.setStatus(Susliks::STATUS_WRONG);
    }
}

void SceneGame::addScore(int v, rt::Point at) {
    SceneGameBase::addScore(v);
    GameController::I()->showScoreEffect(*content_, v, at);
}

void SceneGame::pauseMovers() {
    for (auto& m : susliks_) m->pause();
}

void SceneGame::resumeMovers() {
    for (auto& m : susliks_) m->resume();
}

void SceneGame::destory() {
    if (destored_) return;
    // The board is null if created() never ran. The parts are destroyed before the base scene that
    // holds their clips.
    if (wordBox_) wordBox_->destory();
    for (auto& m : susliks_) m->destory();
    susliks_.clear();
    SceneGameBase::destory();
}

}  // namespace bopkin
