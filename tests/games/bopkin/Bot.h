#pragma once
// A player that looks only at the display tree, as a child looks at the screen: it reads the word
// box, works out the idiom from the characters it sees and the idioms it knows, and hits the
// standing moles whose sign carries a missing character, through the stage.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "games/bopkin/GameSingleton.h"
#include "runtime/Clip.h"
#include "runtime/Container.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"

namespace bktest {

class Bot {
public:
    explicit Bot(std::vector<std::string> knows) : idioms_(std::move(knows)) {}

    // The characters the shown idiom surely still misses: those missing from every idiom the bot
    // knows that fits what the box shows (two idioms may fit the same two characters). When the
    // fitting idioms share no missing character, `guessing` is set and all of them count.
    std::set<std::string> missing(const rt::Container& root) {
        guessing = false;
        auto box = std::dynamic_pointer_cast<rt::Container>(root.findByName("wordBox"));
        if (!box || !box->visible) return {};
        std::vector<std::string> shown;
        for (int i = 1; i <= 4; ++i) shown.push_back(text(box->findByName("t" + std::to_string(i))));
        std::optional<std::set<std::string>> sure;
        std::set<std::string> any;
        for (auto& w : idioms_) {
            auto cs = bopkin::GameSingleton::chars(w);
            bool fits = cs.size() == 4;
            for (size_t i = 0; fits && i < 4; ++i) fits = shown[i].empty() || shown[i] == cs[i];
            if (!fits) continue;
            std::set<std::string> gaps;
            for (size_t i = 0; i < 4; ++i)
                if (shown[i].empty()) gaps.insert(cs[i]);
            any.insert(gaps.begin(), gaps.end());
            if (!sure) {
                sure = gaps;
            } else {
                std::set<std::string> both;
                for (auto& c : *sure)
                    if (gaps.count(c)) both.insert(c);
                sure = both;
            }
        }
        if (sure && sure->empty() && !any.empty()) {
            guessing = true;
            return any;
        }
        return sure.value_or(std::set<std::string>{});
    }

    // Taps one standing mole carrying a missing character; false when there is none.
    bool act(const rt::Container& root, rt::Stage& stage) {
        auto need = missing(root);
        for (int i = 1;; ++i) {
            auto mole = std::dynamic_pointer_cast<rt::Clip>(root.findByName("susliks" + std::to_string(i)));
            if (!mole) return false;
            if (mole->currentFrame() != 6) continue;
            auto sign = mole->findByName("word_txt");
            std::string c = text(sign);
            if (c.empty() || !need.count(c)) continue;
            rt::Rect r = sign->getBounds(nullptr);
            stage.pointerDown(r.x + r.width / 2, r.y + r.height / 2);
            stage.pointerUp(r.x + r.width / 2, r.y + r.height / 2);
            ++taps;
            guesses += guessing;
            return true;
        }
    }
    int taps = 0, guesses = 0;
    bool guessing = false;

private:
    static std::string text(const rt::DisplayObjectPtr& cell) {
        auto c = std::dynamic_pointer_cast<rt::Container>(cell);
        auto t = c ? std::dynamic_pointer_cast<rt::TextField>(c->findByName("_txt")) : nullptr;
        return t ? t->text() : std::string();
    }
    std::vector<std::string> idioms_;
};

}  // namespace bktest
