/*
 * Runs one round of the crossing. created reads the lanes from the skin and hands start to
 * beginRound; start then makes the wave generator and the collision timer. Waves and arrivals come
 * in as hub events, which put pooled cars on lanes and add score, while checkCrash goes over the
 * shared car list and ends the round on a hit. Pausing has to reach the generator, the timer and
 * each car separately.
 */
#include "games/zoomra/scenes/SceneGame.h"

#include <algorithm>
#include <string>

#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/scenes/SceneEnd.h"
#include "games/zoomra/vo/Payload.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/event/GameEvent.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/Log.h"

namespace zoomra {

using namespace gamebase;

// Endless: no clock, so no time over; the first collision ends the round.
SceneGame::SceneGame() : SceneGameBase("zoomra.scene_game", roundStateOf<GameSingleton>, std::nullopt) {}

void SceneGame::created() {
    SceneGameBase::created();
    // Cars left over from an earlier play go back to their pools.
    auto left = Car::list();
    // dispose erases the car from Car::list(), so the loop runs over the copy taken above.
    for (auto& c : left) c->dispose();
    Car::list().clear();

    containerCar_ = std::dynamic_pointer_cast<rt::Container>(getChildByName("containerCar"));
    if (!containerCar_) {
        rt::Log::print("zoomra: scene_game has no containerCar");
        containerCar_ = std::make_shared<rt::Container>();
        addChild(containerCar_);
    }
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        auto score = std::make_unique<UIScore>(target, "b_num1");
        score->spacing = SCORE_SPACING;
        score->setPro(0, 0, SCORE_SCALE);
        score->setScore(0);
        setScoreDisplay(std::move(score), 0, SCORE_COUNT_SECONDS);
    }
    // The lanes must exist before the round begins, since showCars turns away cars for lanes it
    // cannot find.
    buildLines();

    beginRound(S_BG, [this] { start(); });
}

// Markers are taken in pairs, start then end: c1 and c2 make lane 1, c3 and c4 lane 2, so eight
// give four lanes. An odd one left over is ignored, and all are removed once their positions are
// copied.
void SceneGame::buildLines() {
    auto markers = MyMaths::buildList(*content_, "c", 1);
    lineList_.clear();
    for (size_t k = 0; k + 1 < markers.size(); k += 2)
        lineList_.push_back(Line{static_cast<int>(k / 2 + 1), {markers[k]->x, markers[k]->y},
                                 {markers[k + 1]->x, markers[k + 1]->y}});
    for (auto& m : markers) m->removeFromParent();
    if (lineList_.size() < 4) rt::Log::print("zoomra: scene_game has " + std::to_string(lineList_.size()) + " lanes");
}

void SceneGame::addListeners() {
    SceneGameBase::addListeners();
    addListener(GameSingleton::SHOW_CAR, [this](GameEvent& e) {
        if (auto* wave = payload<std::vector<ShowCarVO>>(e, "wave")) showCars(*wave);
    });
    addListener(GameSingleton::SCORE, [this](GameEvent& e) {
        if (auto* car = payload<std::shared_ptr<Car>>(e, "car"))
            if (*car) carArrived(**car);
    });
}

void SceneGame::removeListeners() {
    removeListener(GameSingleton::SHOW_CAR);
    removeListener(GameSingleton::SCORE);
    SceneGameBase::removeListeners();
}

void SceneGame::start() {
    if (isOver()) return;
    startPlay();
    // The generator sends its first wave while being constructed, so showCars can run before cc_
    // is set and must not rely on it.
    cc_ = std::make_unique<CarCreator>();
    // A pause that came before this point found no generator or timer to stop, so both take over
    // the current state here.
    cc_->setPause(paused());
    checkCrashHB_ = std::make_unique<Heartbeat>(CHECK_CRASH_SECONDS, guard([this] { checkCrash(); }));
    checkCrashHB_->pause = paused();
}

void SceneGame::showCars(const std::vector<ShowCarVO>& wave) {
    if (isOver()) return;
    auto gs = GameSingleton::I();
    for (auto& vo : wave) {
        if (vo.lineID < 1 || vo.lineID > static_cast<int>(lineList_.size())) {
            rt::Log::print("zoomra: no lane " + std::to_string(vo.lineID));
            continue;
        }
        auto car = gs->getCar(vo.carID);
        if (!car) continue;
        // Lane numbers start at 1 and the vector at 0: lane 3 is lineList_[2].
        const Line& l = lineList_[static_cast<size_t>(vo.lineID - 1)];
        // Placed and turned before it joins the display, so a pooled car does not show up where
        // its last trip ended.
        car->init(l.id, l.startPoint, l.endPoint, vo.score);
        containerCar_->addChild(car->content());
    }
}

void SceneGame::carArrived(const Car& car) { addScore(car.score); }

// Cars on the two lanes of a pair are never tested against each other. Lanes 1 and 2 both give 1,
// so they are paired; 2 and 3 give 1 and 2, so they are not. The same lane twice is not a pair
// either, so a car can run into the one ahead of it.
bool SceneGame::pairedLanes(int a, int b) {
    auto pair = [](int l) { return (l + 1) / 2; };  // lanes 1-2 are pair 1, lanes 3-4 pair 2
    return a != b && pair(a) == pair(b);
}

void SceneGame::checkCrash() {
    // Held by reference, so nothing called in the loops may add or remove cars; setStatus only
    // changes the car itself.
    const auto& cars = Car::list();
    for (size_t i = 0; i < cars.size(); ++i) {
        for (size_t j = i + 1; j < cars.size(); ++j) {
            Car& a = *cars[i];
            Car& b = *cars[j];
            if (pairedLanes(a.lineID, b.lineID)) continue;
            // Two wrecks still overlap at the next check and would sound again each time. A wreck
            // and an intact car are tested, so a third car can still drive into the pile.
            if (a.status() == Car::STATUS_CRASH && b.status() == Car::STATUS_CRASH) continue;
            if (!a.crash(b)) continue;
            GameManager::I()->startSound(S_CRASH);
            a.setStatus(Car::STATUS_CRASH);
            b.setStatus(Car::STATUS_CRASH);
            endRound(true, END_DELAY_MS, classOf<SceneEnd>());
        }
    }
}

void SceneGame::stopGameProcess() { endRound(true); }

// Ending play: no more waves and no pending end scene; the collision check runs on.
void SceneGame::roundEnded() {
    clearDelay();
    // An emptied pointer makes a repeated call harmless, and pauseMovers and resumeMovers test for
    // it.
    if (cc_) {
        cc_->destory();
        cc_.reset();
    }
}

void SceneGame::pauseMovers() {
    if (cc_) cc_->setPause(true);
    if (checkCrashHB_) checkCrashHB_->pause = true;
    for (auto& c : Car::list()) c->setPause(true);
}

void SceneGame::resumeMovers() {
    if (cc_) cc_->setPause(false);
    if (checkCrashHB_) checkCrashHB_->pause = false;
    for (auto& c : Car::list()) c->setPause(false);
}

void SceneGame::destory() {
    if (destored_) return;
    // The timer and the generator go first, so no check or new wave can come while the cars are
    // being returned; the base is torn down last.
    checkCrashHB_.reset();
    cc_.reset();
    auto cars = Car::list();
    for (auto& c : cars) c->dispose();
    Car::list().clear();
    SceneGameBase::destory();
}

}  // namespace zoomra
