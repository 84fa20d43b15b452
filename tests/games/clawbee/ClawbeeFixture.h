#pragma once
// The fishing claw game on a headless runtime (the shared game fixture), with helpers that read
// what the screen shows and set up one swimmer in the claw's way for the rules at their edges.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/Zav_clawbee.h"
#include "games/clawbee/parts/Fish.h"
#include "games/clawbee/parts/Rubbish.h"
#include "games/clawbee/scenes/SceneGame.h"
#include "gamebase/GameManager.h"
#include "gamebase/manager/SceneManager.h"
#include "runtime/Clip.h"
#include "SceneGameProbe.h"
#include "support/GameFixture.h"

namespace cbtest {

inline const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> s{"clawbee.s_game_name", "clawbee.s_bg", "clawbee.s_pass_level",
                                            "clawbee.s_right", "clawbee.s_wrong"};
    return s;
}

// The number a digit display shows, read from its glyphs' frames (1-9 digits, 10 zero, 12 minus).
inline std::string digitsText(const rt::DisplayObjectPtr& target) {
    auto c = std::dynamic_pointer_cast<rt::Container>(target);
    if (!c || c->numChildren() == 0) return "";
    // The digit container is the last child the display added to the target.
    auto digits = std::dynamic_pointer_cast<rt::Container>(c->getChildAt(c->numChildren() - 1));
    if (!digits) return "";
    std::string out;
    for (int i = 0; i < digits->numChildren(); ++i) {
        auto g = std::dynamic_pointer_cast<rt::Clip>(digits->getChildAt(i));
        if (!g) continue;
        int fr = g->currentFrame();
        out += fr >= 1 && fr <= 9 ? static_cast<char>('0' + fr) : fr == 10 ? '0' : '-';
    }
    return out;
}

class ClawbeeFixture : public kvsupport::GameFixture<clawbee::Zav_clawbee, clawbee::GameSingleton> {
protected:
    ClawbeeFixture() : GameFixture("clawbee", gameSounds()) {}

    clawbee::SceneGameProbe game() { return {}; }
    std::shared_ptr<clawbee::GameSingleton> gs() { return clawbee::GameSingleton::I(); }
    std::shared_ptr<clawbee::Tibo> tibo() { return game() ? game()->tibo() : nullptr; }
    std::vector<std::shared_ptr<clawbee::Fish>>& swimmers() { return clawbee::Fish::list(); }

    // Cover -> game scene -> the ready-start countdown over and level 1 running.
    void startPlaying() {
        launch();
        frames(2);
        ASSERT_TRUE(tapNamed("start_btn"));
        frames(1);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_FALSE(gamebase::GameManager::I()->canClick);
        ASSERT_TRUE(framesUntil([] { return gamebase::GameManager::I()->canClick; }, 24 * 6));
        ASSERT_TRUE(game()->playing());
    }

    // A finger on the water, and off it.
    void press() { stage().pointerDown(512, 500); }
    void release() { stage().pointerUp(512, 500); }

    // Empties the water, points the claw straight down and puts one swimmer on a row, placed so
    // that the claw, shot now, meets it on its way.
    std::shared_ptr<clawbee::Fish> inTheWay(bool fish, int id, int row = 0) {
        auto g = game();
        g->tibo()->letGo();
        auto copy = swimmers();
        for (auto& f : copy) f->dispose();
        auto& claw = *g->tibo()->claw();
        claw.setRotation(0);
        auto f = fish ? clawbee::GameSingleton::getFish(id) : clawbee::GameSingleton::getRubbish(id);
        f->init(g->bounds(), row, g->lineYList()[static_cast<size_t>(row)], 1);
        auto water = std::dynamic_pointer_cast<rt::Container>(g->getChildByName("containerFish"));
        water->addChild(f->content());
        // Frames until the catching area, growing 10 a frame, reaches the swimmer's top.
        rt::Rect hot = claw.hot()->getBounds(water.get());
        f->setX(512);
        rt::Rect body = f->content()->getBounds(water.get());
        int k = static_cast<int>(std::ceil((body.y - (hot.y + hot.height)) / 10)) + 1;
        f->setX(512 - static_cast<float>(k * f->speed()));
        return f;
    }
    // Shoots the claw at the swimmer in its way and holds until it is caught.
    void catchIt(const std::shared_ptr<clawbee::Fish>& f) {
        press();
        ASSERT_TRUE(framesUntil([&] { return f->status == clawbee::Fish::STATUS_CAUGHT; }, 60));
        release();
    }
    // Catches and hauls in one swimmer of that kind; true once it was delivered.
    bool haul(bool fish, int id) {
        auto f = inTheWay(fish, id);
        press();
        bool caught = framesUntil([&] { return f->status == clawbee::Fish::STATUS_CAUGHT; }, 12);
        release();
        if (!caught) return false;
        return framesUntil([&] { return tibo()->status() != clawbee::Tibo::STATUS_BACK; }, 24 * 10);
    }
    std::string shown(const std::string& name) { return digitsText(find(name)); }
};

}  // namespace cbtest
