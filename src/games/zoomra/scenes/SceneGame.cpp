/*
 * Runs one play at the crossing. created clears the last play and reads the lanes from the skin,
 * and start, called after the countdown, makes the wave generator and the collision timer. Waves
 * arrive as hub events and become cars in showCars; cars report their arrival the same way and add
 * to the score. checkCrash ends the play through stopGameProcess and schedules the end scene. The
 * cars on the road live in the static Car::list(), so both created and destory must empty it.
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

void SceneGame::created() {
    UISceneBase::created();
    // Cars left over from an earlier play go back to their pools.
    auto left = Car::list();
    for (auto& c : left) c->dispose();
    Car::list().clear();
    auto gs = GameSingleton::I();
    gs->gameScore = 0;
    gs->win = false;
    gs->pause = false;

    containerCar_ = std::dynamic_pointer_cast<rt::Container>(getChildByName("containerCar"));
    if (!containerCar_) {
        rt::Log::print("zoomra: scene_game has no containerCar");
        containerCar_ = std::make_shared<rt::Container>();
        addChild(containerCar_);
    }
    if (auto target = std::dynamic_pointer_cast<rt::Container>(getChildByName("score_mc"))) {
        uiScore_ = std::make_unique<UIScore>(target, "b_num1");
        uiScore_->spacing = SCORE_SPACING;
        uiScore_->setPro(0, 0, SCORE_SCALE);
        uiScore_->setScore(0);
    }
    buildLines();

    // Taps stay off until start turns them on after the countdown.
    GameManager::I()->canClick = false;
    GameController::I()->readyStart(guard([this] { start(); }));
    GameManager::I()->startBGSound(S_BG);
}

// Takes the markers two at a time as start and end: the first two make lane 1, the next two lane
// 2, so eight give four lanes. A marker left without a partner is ignored. The points are copied
// before the markers leave the display.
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
    UISceneBase::addListeners();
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
    UISceneBase::removeListeners();
}

void SceneGame::start() {
    if (isOver_) return;
    GameManager::I()->canClick = true;
    cc_ = std::make_unique<CarCreator>();
    // A pause during the countdown found no timers to stop, so start passes the remembered state
    // to both new ones.
    cc_->setPause(paused_);
    checkCrashHB_ = std::make_unique<Heartbeat>(CHECK_CRASH_SECONDS, guard([this] { checkCrash(); }));
    checkCrashHB_->pause = paused_;
}

void SceneGame::showCars(const std::vector<ShowCarVO>& wave) {
    if (isOver_) return;
    auto gs = GameSingleton::I();
    for (auto& vo : wave) {
        // Lane ids count from 1 while lineList_ counts from 0, so 0 must be refused before the
        // subtraction below.
        if (vo.lineID < 1 || vo.lineID > static_cast<int>(lineList_.size())) {
            rt::Log::print("zoomra: no lane " + std::to_string(vo.lineID));
            continue;
        }
        auto car = gs->getCar(vo.carID);
        if (!car) continue;
        const Line& l = lineList_[static_cast<size_t>(vo.lineID - 1)];
        car->init(l.id, l.startPoint, l.endPoint, vo.score);
        containerCar_->addChild(car->content());
    }
}

void SceneGame::carArrived(const Car& car) {
    auto gs = GameSingleton::I();
    // Adds the car's own value, 100 times the size of its wave: a car from a wave of three brings
    // 300. The total never drops below 0.
    gs->gameScore = std::max(0, gs->gameScore + car.score);
    if (uiScore_) uiScore_->setScore(gs->gameScore, 0, true, SCORE_COUNT_SECONDS);
}

// Tells whether two cars run on the two different lanes of one pair, which checkCrash leaves out.
// Two cars on the same lane give false, so running into the car ahead counts as a crash.
bool SceneGame::pairedLanes(int a, int b) {
    auto pair = [](int l) { return (l + 1) / 2; };  // lanes 1-2 are pair 1, lanes 3-4 pair 2
    return a != b && pair(a) == pair(b);
}

// The loops use the live list, which works because setStatus neither adds nor removes cars.
// Between checks 7 frames apart a speeding car covers 112 px, so a longer interval would let more
// overlaps pass unnoticed.
void SceneGame::checkCrash() {
    const auto& cars = Car::list();
    for (size_t i = 0; i < cars.size(); ++i) {
        for (size_t j = i + 1; j < cars.size(); ++j) {
            Car& a = *cars[i];
            Car& b = *cars[j];
            if (pairedLanes(a.lineID, b.lineID)) continue;
            // Two wrecks go on overlapping, and without this line every check would count them
            // again and restart the delay to the end scene. A moving car that hits a wreck still
            // counts.
            if (a.status() == Car::STATUS_CRASH && b.status() == Car::STATUS_CRASH) continue;
            if (!a.crash(b)) continue;
            GameManager::I()->startSound(S_CRASH);
            a.setStatus(Car::STATUS_CRASH);
            b.setStatus(Car::STATUS_CRASH);
            // Must come before setDelay, since it clears any pending delay. A further crash
            // therefore starts the 4 seconds anew.
            stopGameProcess();
            setDelay(END_DELAY_MS, [] { GameController::I()->showScene<SceneEnd>(); });
        }
    }
}

void SceneGame::stopGameProcess() {
    // Makes showCars drop any later wave and start do nothing. checkCrashHB_ is left running, as
    // this call may come from its own tick.
    isOver_ = true;
    GameSingleton::I()->win = true;
    GameManager::I()->canClick = false;
    clearDelay();
    if (cc_) {
        cc_->destory();
        cc_.reset();
    }
}

void SceneGame::pauseGame() {
    paused_ = true;
    if (auto gs = GameSingleton::peek()) gs->pause = true;
    if (cc_) cc_->setPause(true);
    if (checkCrashHB_) checkCrashHB_->pause = true;
    // Pausing a car does not change the list, so no copy is needed here.
    for (auto& c : Car::list()) c->setPause(true);
}

void SceneGame::resumeGame() {
    paused_ = false;
    if (auto gs = GameSingleton::peek()) gs->pause = false;
    if (cc_) cc_->setPause(false);
    if (checkCrashHB_) checkCrashHB_->pause = false;
    for (auto& c : Car::list()) c->setPause(false);
}

void SceneGame::destory() {
    if (destored_) return;
    GameManager::I()->stopSound(S_BG);
    // Both timers go before the cars, so that no new wave or check can come while the road is
    // cleared.
    checkCrashHB_.reset();
    cc_.reset();
    auto cars = Car::list();
    for (auto& c : cars) c->dispose();
    Car::list().clear();
    if (uiScore_) uiScore_->destory();
    UISceneBase::destory();
}

}  // namespace zoomra
