/*
 * Takes a car through one trip: init places it on a lane and enters it in the shared list, update
 * moves it each frame, and arrival dispatches its score and returns it to the pool. Taps, pauses
 * and crashes act on it through setStatus and setPause, which keep frame, speed and engine sound
 * in step. The list also decides engine pitch, since engineOn looks there for sounds in use. Cars
 * are reused, so init must reset whatever the last trip left behind.
 */
#include "games/zoomra/parts/Car.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "games/zoomra/GameSingleton.h"
#include "games/zoomra/parts/EffectAccelerate.h"
#include "games/zoomra/parts/EffectExplode.h"
#include "gamebase/GameController.h"
#include "gamebase/GameManager.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "gamebase/utils/ISound.h"
#include "gamebase/utils/MyMaths.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/PointerEvent.h"

namespace zoomra {

using namespace gamebase;

namespace {
// The car's origin in the game root's coordinates, where effects are placed.
rt::Point inRoot(const rt::DisplayObject& o) {
    // Goes through global coordinates because the car and the root need not share a parent; with
    // the root gone, the global point is returned as it is.
    rt::Point g = o.localToGlobal({0, 0});
    auto root = AppVO::ROOT.lock();
    return root ? root->globalToLocal(g) : g;
}
}  // namespace

// Disposing or destroying a car erases it from this vector, so a loop that does either must run
// over a copy.
std::vector<std::shared_ptr<Car>>& Car::list() {
    static auto* l = new std::vector<std::shared_ptr<Car>>();  // never destroyed: safe in static teardown
    return *l;
}

Car::Car(int kind) : UIGameBase("zoomra.car" + std::to_string(kind)), id(kind) {}

void Car::created() {
    content_->gotoAndStop(1);
    click_mc = clipChild("click_mc");
    sound_mc = clipChild("sound_mc");
    if (sound_mc) {
        sound_mc->gotoAndStop(1);
        sound_mc->mouseEnabled = sound_mc->mouseChildren = false;
    }
    for (auto& h : MyMaths::buildList(*content_, "hot", 1)) {
        h->visible = false;
        h->mouseEnabled = false;
        hotList.push_back(h);
    }
    // A skin without click_mc takes taps on the whole car.
    listen(click_mc ? std::static_pointer_cast<rt::DisplayObject>(click_mc) : content_, rt::PointerEvent::MOUSE_DOWN,
           [this](rt::Event&) { tapped(); });
}

// Prepares a new or pooled car for a trip. pause_ is cleared before the status is set because
// engineOn does nothing while paused.
void Car::init(int line, rt::Point start, rt::Point end, int value) {
    lineID = line;
    startPoint = start;
    endPoint = end;
    score = value;
    pause_ = false;
    setPosition(start);
    // The skin faces right at rotation 0, so the lane's angle is the rotation: a lane from (0,0)
    // to (0,100) gives 90 degrees.
    const double a = std::atan2(end.y - start.y, end.x - start.x);
    setRotation(static_cast<float>(a * 180 / std::numbers::pi));
    // Zero matches no status, so the next call is not skipped as "no change"; a fresh car already
    // holds STATUS_DRIVE and would otherwise get no speed or engine.
    status_ = 0;
    setStatus(STATUS_DRIVE);
    // A second init during the same trip must not enter the car twice.
    if (!onRoad_) {
        onRoad_ = true;
        list().push_back(std::static_pointer_cast<Car>(shared_from_this()));
    }
    setUseUpdate(true);
}

void Car::setStatus(int s) {
    if (destored_ || s == status_) return;
    status_ = s;
    // The angle splits the speed over both axes. On a lane from (0,0) to (300,400), cosine 0.6 and
    // sine 0.8 make driving (6, 8) and speeding (9.6, 12.8) per frame.
    const double a = std::atan2(endPoint.y - startPoint.y, endPoint.x - startPoint.x);
    switch (s) {
        case STATUS_DRIVE:
            content_->gotoAndStop(1);
            speedX = std::cos(a) * speed0;
            speedY = std::sin(a) * speed0;
            engineOn();
            break;
        case STATUS_SPEED:
            content_->gotoAndStop(2);
            speedX = std::cos(a) * speed1;
            speedY = std::sin(a) * speed1;
            if (auto st = stClip()) {
                st->gotoAndPlay(1);
                if (pause_) st->stop();
            }
            break;  // the engine goes on as it was
        case STATUS_STOP:
            content_->gotoAndStop(1);
            engineOff();
            break;
        // The speeds keep their old values, but update moves only driving and speeding cars, so a
        // wreck stays where it was hit.
        case STATUS_CRASH:
            content_->gotoAndStop(3);
            engineOff();
            if (GameController::peek()) GameController::I()->showEffect(classOf<EffectExplode>(), inRoot(*content_));
            break;
        default:
            break;
    }
}

// Each accepted tap moves the car one step round the cycle drive, speed, stop, drive.
void Car::tapped() {
    auto gm = GameManager::peek();
    if (!gm || !gm->canClick || pause_ || !onRoad_) return;
    switch (status_) {
        case STATUS_DRIVE:
            gm->startSound(S_ACCELERATE);
            setStatus(STATUS_SPEED);
            if (GameController::peek())
                GameController::I()->showEffect(classOf<EffectAccelerate>(), inRoot(*content_));
            break;
        case STATUS_SPEED:
            setStatus(STATUS_STOP);
            break;
        case STATUS_STOP:
            setStatus(STATUS_DRIVE);
            break;
        default:
            break;  // a wreck ignores taps
    }
}

void Car::update() {
    if (pause_ || !onRoad_ || (status_ != STATUS_DRIVE && status_ != STATUS_SPEED)) return;
    content_->x = static_cast<float>(content_->x + speedX);
    content_->y = static_cast<float>(content_->y + speedY);
    const double dx = endPoint.x - content_->x, dy = endPoint.y - content_->y;
    // Squared distances avoid a root: 25 px away gives 625, not below 400, and one 10 px step
    // later 225 counts as arrived. Even the 16 px step cannot jump over a circle 40 px across.
    if (dx * dx + dy * dy < ARRIVE_DISTANCE * ARRIVE_DISTANCE) {
        // Dispatched before dispose, while the car still belongs to this trip. The cast matters:
        // the scene's payload lookup matches exactly std::shared_ptr<Car>.
        dispatch(GameSingleton::SCORE, std::static_pointer_cast<Car>(shared_from_this()));
        dispose();
    }
}

// The comparisons are strict, so boxes that only share an edge do not collide, and a car without
// hot areas never does.
bool Car::crash(const Car& other) const {
    for (auto& a : hotList) {
        const rt::Rect ra = a->getBounds(nullptr);
        for (auto& b : other.hotList) {
            const rt::Rect rb = b->getBounds(nullptr);
            if (ra.x < rb.right() && rb.x < ra.right() && ra.y < rb.bottom() && rb.y < ra.bottom()) return true;
        }
    }
    return false;
}

void Car::setPause(bool v) {
    if (pause_ == v) return;
    pause_ = v;
    // Only a speeding car has a running st_mc to hold; play then goes on from where it stopped
    // instead of from frame 1.
    auto st = status_ == STATUS_SPEED ? stClip() : nullptr;
    if (v) {
        if (st) st->stop();
        engineOff();
    } else {
        if (st) st->play();
        if (status_ == STATUS_DRIVE || status_ == STATUS_SPEED) engineOn();
    }
}

void Car::engineOn() {
    if (pause_) return;
    if (sound_mc) sound_mc->gotoAndPlay(1);
    // A running channel is kept, so a call while the engine sounds only restarts the sound_mc
    // timeline.
    if (engine_ == 0) {
        // The first pitch no other running engine has.
        engineSound_ = S_ENGINES[0];
        for (const char* name : S_ENGINES) {
            // Names are compared as pointers, which works because each one comes from S_ENGINES.
            // If others hold the first and third, this car gets the second; if all three are held,
            // it shares the first.
            const bool taken = std::any_of(list().begin(), list().end(), [&](const std::shared_ptr<Car>& c) {
                return c.get() != this && c->engine_ != 0 && c->engineSound_ == name;
            });
            if (!taken) {
                engineSound_ = name;
                break;
            }
        }
        engine_ = ISound::startChannel(engineSound_, -1);
    }
}

void Car::engineOff() {
    if (sound_mc) sound_mc->gotoAndStop(1);
    ISound::stopChannel(engine_);
    // Zero marks the engine as silent: it frees the pitch for other cars and lets the next
    // engineOn open a channel.
    engine_ = 0;
}

rt::ClipPtr Car::stClip() const { return clipChild("st_mc"); }

void Car::leaveList() {
    if (!onRoad_) return;
    onRoad_ = false;
    auto& l = list();
    std::erase_if(l, [this](const std::shared_ptr<Car>& c) { return c.get() == this; });
}

void Car::dispose() {
    if (!onRoad_ || destored_) return;  // pooled once per use
    // The list and the display tree may hold the last references, and both are dropped below; this
    // one keeps the car alive until the pool has it.
    auto keep = shared_from_this();
    setUseUpdate(false);
    engineOff();
    if (auto st = stClip()) st->stop();
    leaveList();
    content_->removeFromParent();
    GameObjectPoor2::disposeObject(keep, id);
}

void Car::destory() {
    if (destored_) return;
    engineOff();
    leaveList();
    UIGameBase::destory();
}

}  // namespace zoomra
