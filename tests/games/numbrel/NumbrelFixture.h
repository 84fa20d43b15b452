#pragma once
// The twenty-four puzzle on a headless runtime: framework and game art, short silent sounds and
// the framework tests' host screen around the root. Tests act through the stage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/numbrel/GameSingleton.h"
#include "games/numbrel/Zav_numbrel.h"
#include "games/numbrel/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Stage.h"
#include "SceneGameProbe.h"
#include "support/GameFixture.h"

namespace nbtest {

inline const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> s{"numbrel.s_game_name", "numbrel.s_bg", "numbrel.s_click",
                                            "numbrel.s_combine", "numbrel.s_clearLevel"};
    return s;
}

class NumbrelFixture : public kvsupport::GameFixture<numbrel::Zav_numbrel, numbrel::GameSingleton> {
protected:
    NumbrelFixture() : GameFixture("numbrel", gameSounds()) {}

    numbrel::SceneGameProbe game() { return {}; }
    std::shared_ptr<numbrel::GameSingleton> gs() { return numbrel::GameSingleton::I(); }
    bool canClick() { return gamebase::GameManager::I()->canClick; }

    // Cover -> game scene -> the countdown over.
    void startPlaying() {
        frames(2);
        ASSERT_TRUE(tapNamed("start_btn"));
        frames(2);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_FALSE(canClick());
        ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 6));
        ASSERT_TRUE(game()->playing());
    }

    // A finger from a to b: press, a few moves, release.
    void dragFromTo(rt::Point a, rt::Point b) {
        stage().pointerDown(a.x, a.y);
        for (int i = 1; i <= 4; ++i) {
            float t = static_cast<float>(i) / 4;
            stage().pointerMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        }
        stage().pointerUp(b.x, b.y);
    }
    rt::Point globalOf(const rt::DisplayObject& o) { return o.localToGlobal({0, 0}); }
    rt::Point slotOf(int pot, int slot) {
        return globalOf(*game()->potList().at(static_cast<size_t>(pot - 1))->posList.at(static_cast<size_t>(slot - 1)));
    }
    // Drags table bottle i (in table order) onto slot `slot` of pot `pot`.
    void dropInto(size_t i, int pot, int slot) {
        dragFromTo(globalOf(*game()->bottleList().at(i)->content()), slotOf(pot, slot));
    }
    // Bottle i of the table dropped into a pot, then the combination and the flight home over.
    void combineInto(size_t a, size_t b, int pot) {
        auto first = game()->bottleList().at(a), second = game()->bottleList().at(b);
        dragFromTo(globalOf(*first->content()), slotOf(pot, 1));
        dragFromTo(globalOf(*second->content()), slotOf(pot, 2));
        runFor(1400);
    }
    // The table's values as text, in table order.
    std::vector<std::string> values() {
        std::vector<std::string> out;
        for (auto& b : game()->bottleList()) out.push_back(b->count().toString());
        return out;
    }
    size_t indexOf(int value) {
        auto& l = game()->bottleList();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i]->count() == numbrel::Fraction(value)) return i;
        ADD_FAILURE() << "no bottle of " << value;
        return 0;
    }
};

}  // namespace nbtest
