#pragma once
// The game on a headless runtime with the framework's test host around its root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "games/oraku/GameSingleton.h"
#include "games/oraku/parts/EffectStar.h"
#include "games/oraku/Zav_oraku.h"
#include "games/oraku/parts/Poker.h"
#include "games/oraku/scenes/SceneEnd.h"
#include "games/oraku/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "SceneGameProbe.h"
#include "support/GameFixture.h"

namespace oktest {

inline const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> s{"oraku.s_game_name", "oraku.s_bg", "oraku.s_fan", "oraku.s_match",
                                            "oraku.s_noMatch", "oraku.s_level"};
    return s;
}

class OrakuFixture : public kvsupport::GameFixture<oraku::Zav_oraku, oraku::GameSingleton> {
protected:
    OrakuFixture() : GameFixture("oraku", gameSounds()) {}

    oraku::SceneGameProbe game() { return {}; }
    std::shared_ptr<oraku::GameSingleton> gs() { return oraku::GameSingleton::I(); }
    bool canClick() { return gamebase::GameManager::I()->canClick; }

    // Cover -> game scene -> the countdown over, level 1 in play.
    void startPlaying() {
        frames(2);
        ASSERT_TRUE(tapNamed("start_btn"));
        frames(1);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_FALSE(canClick());
        ASSERT_TRUE(framesUntil([&] { return canClick(); }, 24 * 6));
        ASSERT_TRUE(game()->playing());
    }

    void tapPoker(const oraku::Poker& p) { tap(*p.content()); }
    // Two cards of the current level: of the same kind, or of different kinds.
    std::pair<std::shared_ptr<oraku::Poker>, std::shared_ptr<oraku::Poker>> pairOf(bool same) {
        auto& ps = game()->pokers();
        for (size_t i = 0; i < ps.size(); ++i)
            for (size_t j = i + 1; j < ps.size(); ++j)
                if ((ps[i]->id == ps[j]->id) == same && ps[i]->status() == oraku::Poker::FACE_DOWN &&
                    ps[j]->status() == oraku::Poker::FACE_DOWN)
                    return {ps[i], ps[j]};
        return {nullptr, nullptr};
    }
    // Turns every pair of the level up, pair after pair, through the stage.
    void clearLevel() {
        auto ps = game()->pokers();
        for (size_t i = 0; i < ps.size(); ++i) {
            if (ps[i]->status() != oraku::Poker::FACE_DOWN) continue;
            for (size_t j = i + 1; j < ps.size(); ++j)
                if (ps[j]->id == ps[i]->id && ps[j]->status() == oraku::Poker::FACE_DOWN) {
                    tapPoker(*ps[i]);
                    tapPoker(*ps[j]);
                    break;
                }
        }
        frames(12);
    }
};

}  // namespace oktest
