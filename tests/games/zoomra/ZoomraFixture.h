#pragma once
// The traffic game on a headless runtime: framework and game art, short silent sounds, and the
// framework tests' host screen around the root.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneGameProbe.h"
#include "support/GameFixture.h"
#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/Zav_zoomra.h"
#include "games/zoomra/parts/Car.h"
#include "games/zoomra/scenes/SceneGame.h"
#include "games/zoomra/vo/ShowCarVO.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEventDispatcher.h"
#include "gamebase/manager/SceneManager.h"

namespace zmtest {

using zoomra::Car;

inline const std::vector<std::string>& gameSounds() {
    static const std::vector<std::string> s{"zoomra.s_game_name", "zoomra.s_bg", "zoomra.s_accelerate",
                                            "zoomra.s_crash", "zoomra.s_engine", "zoomra.s_engine2", "zoomra.s_engine3"};
    return s;
}

class ZoomraFixture : public kvsupport::GameFixture<zoomra::Zav_zoomra, zoomra::GameSingleton> {
protected:
    ZoomraFixture() : GameFixture("zoomra", gameSounds()) {}

    zoomra::SceneGameProbe game() { return {}; }
    std::shared_ptr<zoomra::GameSingleton> gs() { return zoomra::GameSingleton::I(); }
    static std::vector<std::shared_ptr<Car>> cars() { return Car::list(); }
    bool canClick() { return gamebase::GameManager::I()->canClick; }

    // Cover -> game scene -> the countdown's end (wave 1 sets out then).
    void startPlaying() {
        ASSERT_TRUE(tapNamed("start_btn"));
        frames(1);
        ASSERT_EQ(sceneName(), "SceneGame");
        ASSERT_FALSE(canClick());
        ASSERT_TRUE(framesUntil([&] { return game()->started(); }, 24 * 6));
        ASSERT_TRUE(canClick());
    }
    // Play on a quiet road: wave 1 taken off and the wave timer held, so a test sets out its own cars.
    void startQuiet() {
        startPlaying();
        game()->cc()->setPause(true);
        for (auto& c : cars()) c->dispose();
    }
    // Sets a wave out as the wave generator does; returns the cars it added, in order.
    std::vector<std::shared_ptr<Car>> setOut(std::vector<zoomra::ShowCarVO> wave) {
        const size_t before = Car::list().size();
        gamebase::GameEventDispatcher::send(zoomra::GameSingleton::SHOW_CAR, std::move(wave));
        auto& l = Car::list();
        return {l.begin() + static_cast<std::ptrdiff_t>(std::min(before, l.size())), l.end()};
    }
    std::shared_ptr<Car> setOut(int lane, int look = 1, int score = 100) { return setOut({{look, lane, score}}).at(0); }

    // A finger on the car's tap area.
    void tapCar(const Car& c) { tapOn(*c.content(), c.content()->localToGlobal({0, 0})); }
    static bool moving(const Car& c) { return c.status() == Car::STATUS_DRIVE || c.status() == Car::STATUS_SPEED; }
    // Frames until the car has driven to the given distance from its lane's start.
    bool driveTo(const std::shared_ptr<Car>& c, float along) {
        return framesUntil([&] {
            const float dx = c->x() - c->startPoint.x, dy = c->y() - c->startPoint.y;
            return dx * dx + dy * dy >= along * along;
        }, 24 * 20);
    }
    // The crossing's middle, where lanes of the two roads meet.
    rt::Point meeting(int laneA, int laneB) {
        const auto& l = game()->lineList();
        auto a = l.at(static_cast<size_t>(laneA - 1)), b = l.at(static_cast<size_t>(laneB - 1));
        // One lane runs across (constant y), the other down (constant x); same-road pairs meet anywhere.
        const bool aAcross = a.startPoint.y == a.endPoint.y;
        const bool bAcross = b.startPoint.y == b.endPoint.y;
        if (aAcross == bAcross) return {512, a.startPoint.y};
        return aAcross ? rt::Point{b.startPoint.x, a.startPoint.y} : rt::Point{a.startPoint.x, b.startPoint.y};
    }
};

}  // namespace zmtest
