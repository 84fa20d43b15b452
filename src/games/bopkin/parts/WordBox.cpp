/*
 * Deals an idiom's characters onto the board's cells and reports which blanks are still open. No
 * separate flag marks a blank: a cell is open while its word is set and its text is empty, so
 * showWord closes a cell just by writing its text, and emptyWords then leaves it out.
 */
#include "games/bopkin/parts/WordBox.h"

#include <algorithm>

#include "games/bopkin/GameSingleton.h"
#include "gamebase/GameController.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/Tween.h"

namespace bopkin {

using namespace gamebase;

void WordBox::created() {
    content_->gotoAndStop(1);
    for (auto& c : MyMaths::buildList(*content_, "t", 1, 4))
        if (auto clip = std::dynamic_pointer_cast<rt::Clip>(c)) items_.push_back(construct<WordBoxItem>(clip));
    setQuestion(std::nullopt);
}

// The first idiom after an empty board appears in place; a later one is dealt between the outward
// and the return slide. Until the outward slide ends, question() is already the new idiom while
// the cells still hold the old one.
void WordBox::setQuestion(std::optional<QuestionVO> q) {
    bool had = question_.has_value();
    question_ = std::move(q);
    if (!question_) {
        rt::Tween::killTweensOf(content_.get());
        content_->visible = false;
        for (auto& it : items_) {
            it->word.clear();
            it->setWord("");
        }
        return;
    }
    if (!had) {
        content_->visible = true;
        show(*question_);
        return;
    }
    // Drops a slide still running, so that its completion cannot deal a second time.
    rt::Tween::killTweensOf(content_.get());
    rt::TweenVars out;
    out.x = OUT_X;
    out.onComplete = guard([this] {
        if (question_) show(*question_);
        rt::TweenVars back;
        back.x = REST_X;
        rt::Tween::to(content_, 0.5, back);
    });
    rt::Tween::to(content_, 0.5, out);
}

void WordBox::show(const QuestionVO& q) {
    auto cs = GameSingleton::chars(q.word);
    for (size_t i = 0; i < items_.size(); ++i) {
        auto& it = items_[i];
        // Cells beyond the idiom's length get an empty word, which keeps them out of emptyWords.
        it->word = i < cs.size() ? cs[i] : std::string();
        bool blank = std::find(q.empty.begin(), q.empty.end(), static_cast<int>(i)) != q.empty.end();
        it->setWord(blank ? std::string() : it->word);
    }
}

void WordBox::showWord(const std::string& c) {
    for (auto& it : items_) {
        // Skipping filled cells lets a repeated character fill one blank per call: with it hidden
        // in cells 0 and 2, the first call fills 0 and the second 2.
        if (it->match() || it->word != c) continue;
        it->setWord(c, true);
        GameController::I()->showStar(rt::Point{content_->x + it->x(), content_->y + it->y()});
        return;
    }
}

std::vector<std::string> WordBox::emptyWords() const {
    std::vector<std::string> out;
    for (auto& it : items_)
        if (!it->match() && !it->word.empty()) out.push_back(it->word);
    return out;
}

void WordBox::destory() {
    if (destored_) return;
    for (auto& it : items_) it->destory();
    items_.clear();
    UIGameBase::destory();
}

}  // namespace bopkin
