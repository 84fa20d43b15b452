/*
 * Turns the ids of the caught fish into a count and a worth per kind, shown with the play's total.
 * showScore builds the digit displays and must run before setData, because it ends by resetting
 * the counts to zero; setData then fills in the real list. The result is read from the shared game
 * state.
 */
#include "games/clawbee/scenes/SceneEnd.h"

#include <string>

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/parts/Fish.h"
#include "games/clawbee/scenes/SceneCover.h"
#include "games/clawbee/vo/ScoreListVO.h"
#include "runtime/Log.h"

namespace clawbee {

using namespace gamebase;

namespace {
// Must match the scores in the kind table of Fish.cpp, or the worths shown differ from the points
// given.
constexpr int kFishScore[Fish::KINDS] = {100, 200, 300, 400};
}

SceneEnd::SceneEnd() : SceneEndBase("clawbee.scene_end", classOf<SceneCover>(), DIGIT_SCALE) {}

SceneEnd::Result SceneEnd::result() const {
    auto gs = GameSingleton::I();
    return {gs->gameScore, gs->win, gs->level};
}

void SceneEnd::showScore(int score) {
    auto digits = [this](const std::string& name) -> std::unique_ptr<UIScore> {
        auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName(name));
        if (!target) {
            rt::Log::print("clawbee: the end scene lacks " + name);
            // Null is an accepted result: show and destory test each display before using it.
            return nullptr;
        }
        auto s = std::make_unique<UIScore>(target, "b_num1");
        s->spacing = SPACING;
        s->setPro(0, 0, DIGIT_SCALE);
        return s;
    };
    for (int i = 0; i < Fish::KINDS; ++i) {
        n_[static_cast<size_t>(i)] = digits("n" + std::to_string(i + 1));
        m_[static_cast<size_t>(i)] = digits("m" + std::to_string(i + 1));
    }
    total_ = digits("total");
    if (total_) total_->setScore(score);
    show({});
}

void SceneEnd::setData(const std::any& d) {
    SceneEndBase::setData(d);
    if (auto* vo = ScoreListVO::read(d)) show(vo->scoreList);
}

// Ids 1, 3, 3 give counts 1, 0, 2, 0 and worths 100, 0, 600, 0; ids outside 1 to 4 are ignored.
void SceneEnd::show(const std::vector<int>& ids) {
    counts_.fill(0);
    for (int id : ids)
        if (id >= 1 && id <= Fish::KINDS) ++counts_[static_cast<size_t>(id - 1)];
    for (size_t i = 0; i < counts_.size(); ++i) {
        if (n_[i]) n_[i]->setScore(counts_[i]);
        if (m_[i]) m_[i]->setScore(counts_[i] * kFishScore[i]);
    }
}

void SceneEnd::destory() {
    if (destored_) return;
    for (auto& s : n_)
        if (s) s->destory();
    for (auto& s : m_)
        if (s) s->destory();
    if (total_) total_->destory();
    SceneEndBase::destory();
}

}  // namespace clawbee
