#pragma once
// The game on a headless runtime with the framework tests' host around the root, and the helpers
// the rule tests use to put a bubble where they want it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SceneGameProbe.h"
#include "support/GameFixture.h"
#include "games/shellop/GameSingleton.h"
#include "games/shellop/Zav_shellop.h"
#include "games/shellop/parts/Bubble.h"
#include "games/shellop/parts/Fish.h"
#include "games/shellop/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "gamebase/utils/GameObjectPool.h"

namespace sltest {

using shellop::Bubble;
using shellop::Fish;
using shellop::SceneGame;

class ShellopFixture : public kvsupport::GameFixture<shellop::Zav_shellop, shellop::GameSingleton> {
protected:
    ShellopFixture()
        : GameFixture("shellop", {"shellop.s_game_name", "shellop.s_bg", "shellop.s_pass_level", "shellop.s_hit",
                                  "shellop.s_match"}) {}

    shellop::SceneGameProbe game() { return {}; }
    std::shared_ptr<shellop::GameSingleton> gs() { return shellop::GameSingleton::I(); }
    std::vector<std::shared_ptr<Fish>> fish() { return Fish::list(); }

    // Cover -> game scene -> the countdown's end: level 1 swims.
    void startPlaying() {
        frames(2);
        ASSERT_TRUE(tapNamed("start_btn"));
        frames(1);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_FALSE(gamebase::GameManager::I()->canClick);
        ASSERT_TRUE(framesUntil([&] { return game() && game()->playing(); }, 24 * 6));
        ASSERT_TRUE(gamebase::GameManager::I()->canClick);
    }

    // A press at a point of the game's own coordinates, through the stage.
    void tapGame(rt::Point p) { tapOn(*game()->content(), game()->content()->localToGlobal(p)); }

    // Every other fish far away, so that nothing but f can be in a bubble's way.
    void clearWaterAround(const Fish& f) {
        for (auto& o : Fish::list())
            if (o.get() != &f && o->status() != Fish::STATUS_MATCHED) o->setY(f.y() > 400 ? 160 : 600);
    }
    // A bubble rising straight up into f; it touches f after one frame.
    std::shared_ptr<Bubble> bubbleInto(Fish& f, float below = Bubble::SPEED) {
        auto b = gamebase::GameObjectPool::getObject<Bubble>();
        b->init({f.x() + static_cast<float>(f.speed() * f.direction()), f.y() + below}, -1.5707963267948966);
        game()->containerFish()->addChild(b->content());
        return b;
    }
    // Traps f with a bubble of its own, the water around it cleared first.
    void hit(Fish& f) {
        clearWaterAround(f);
        f.setX(std::clamp(f.x(), 200.f, 800.f));
        bubbleInto(f);
        frames(1);
    }
    std::vector<std::shared_ptr<Fish>> ofKind(int id) {
        std::vector<std::shared_ptr<Fish>> out;
        for (auto& f : Fish::list())
            if (f->id() == id) out.push_back(f);
        return out;
    }
    std::shared_ptr<Fish> otherKindThan(int id) {
        for (auto& f : Fish::list())
            if (f->id() != id && f->status() == Fish::STATUS_FREE) return f;
        return nullptr;
    }
    // Matches every pair of the level shown, one pair after the other.
    void clearLevel() {
        while (true) {
            std::shared_ptr<Fish> a;
            for (auto& f : Fish::list())
                if (f->status() == Fish::STATUS_FREE) {
                    a = f;
                    break;
                }
            if (!a) return;
            std::shared_ptr<Fish> b;
            for (auto& f : ofKind(a->id()))
                if (f != a) b = f;
            hit(*a);
            ASSERT_EQ(a->status(), Fish::STATUS_TRAPPED);
            hit(*b);
            ASSERT_EQ(b->status(), Fish::STATUS_MATCHED);
        }
    }
};

}  // namespace sltest
