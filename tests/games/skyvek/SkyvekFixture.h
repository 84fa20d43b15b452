#pragma once
// The plane shooter on a headless runtime: framework and game art, short silent sounds, and the
// framework tests' host screen around the root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneGameProbe.h"
#include "support/GameFixture.h"
#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/Zav_skyvek.h"
#include "games/skyvek/parts/Boss.h"
#include "games/skyvek/parts/Bullet.h"
#include "games/skyvek/parts/Cloud.h"
#include "games/skyvek/parts/Enermy.h"
#include "games/skyvek/parts/Tibo.h"
#include "games/skyvek/parts/Tool.h"
#include "games/skyvek/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/SceneManager.h"

namespace svtest {

inline const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> s{"skyvek.s_game_name", "skyvek.s_bg",      "skyvek.s_hurt0",
                                            "skyvek.s_hurt1",     "skyvek.s_explode", "skyvek.s_effect"};
    return s;
}

class SkyvekFixture : public kvsupport::GameFixture<skyvek::Zav_skyvek, skyvek::GameSingleton> {
protected:
    SkyvekFixture() : GameFixture("skyvek", gameSounds()) {}

    skyvek::SceneGameProbe game() { return {}; }
    std::shared_ptr<skyvek::GameSingleton> gs() { return skyvek::GameSingleton::I(); }
    std::shared_ptr<skyvek::Tibo> tibo() { return game() ? game()->tibo() : nullptr; }

    // Cover -> game scene -> the countdown over: the play has begun (wave 1 is out).
    void startPlaying() {
        launch();
        frames(2);
        ASSERT_TRUE(tapNamed("start_btn"));
        frames(1);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_TRUE(framesUntil([&] { return game() && game()->playing(); }, 24 * 6));
    }

    // The play begun with nothing on screen and no wave due for a long while, so a test can set
    // up exactly the craft it needs.
    void startQuiet() {
        startPlaying();
        for (auto p : std::vector<std::shared_ptr<skyvek::Plane>>(skyvek::Plane::list())) p->dispose();
        for (auto b : std::vector<std::shared_ptr<skyvek::Bullet>>(skyvek::Bullet::list())) b->dispose();
        game()->enermyCreator()->stop();
    }

    // An enemy (id 1-4) or the boss (0) started at a position, as a wave would.
    std::shared_ptr<skyvek::Plane> spawn(int id, float x, float y) {
        std::shared_ptr<skyvek::Plane> p;
        if (id == 0) p = gs()->getBoss();
        else p = gs()->getEnermy(id);
        p->setPosition({x, y});
        game()->containerPlane()->addChild(p->content());
        p->init();
        return p;
    }
    std::shared_ptr<skyvek::Bullet> bullet(int id, float x, float y, int power = 1, int speed = 20) {
        auto b = gs()->getBullet(id);
        b->setPosition({x, y});
        game()->containerBullet()->addChild(b->content());
        b->init(power, speed);
        return b;
    }
    // How long a round may run, in frames: the clock's total, every time pick-up taken so far
    // (each gives its seconds back), and `slack` seconds for the end scene to follow.
    std::shared_ptr<int> countTimePicks() {
        auto n = std::make_shared<int>(0);
        gamebase::GameEventDispatcher::I()->addListener(
            skyvek::GameSingleton::GET_TOOL,
            [n](gamebase::GameEvent& e) {
                if (auto* t = std::any_cast<std::shared_ptr<skyvek::Tool>>(&e.data); t && *t && (*t)->id == skyvek::Tool::TIME) ++*n;
            },
            n.get());
        return n;
    }
    int roundFrames(int timePicks, int slack = 3) {
        return 24 * (gs()->totalTime + gs()->addTimeCount * timePicks + slack);
    }

    // Records every hub event of a type for the test's life.
    std::shared_ptr<std::vector<std::any>> record(const std::string& type) {
        auto out = std::make_shared<std::vector<std::any>>();
        gamebase::GameEventDispatcher::I()->addListener(
            type, [out](gamebase::GameEvent& e) { out->push_back(e.data); }, out.get());
        return out;
    }
};

}  // namespace svtest
