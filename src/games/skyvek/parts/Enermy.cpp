/*
 * Runs the ordinary enemies, whose strength comes from a table row chosen by id. init lists the
 * craft and fires at once, and shoot then re-arms itself at random intervals. update flies it left
 * until it passes OUT_X and returns to the pool of its id.
 */
#include "games/skyvek/parts/Enermy.h"

#include <algorithm>
#include <array>
#include <string>

#include "games/skyvek/GameSingleton.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "gamebase/utils/MyMaths.h"

namespace skyvek {

using gamebase::MyMaths;

const Enermy::Stats& Enermy::stats(int id) {
    static const std::array<Stats, 4> table{{
        {1, 20, 1, 7, 100, 10, false},
        {2, 20, 2, 13, 200, 10, false},
        {3, 25, 3, 17, 300, 10, true},
        {3, 25, 5, 20, 400, 10, true},
    }};
    // Ids start at 1 and are clamped: 0 reads the first row and 9 the last.
    return table[static_cast<size_t>(std::clamp(id, 1, 4) - 1)];
}

Enermy::Enermy(int i) : Plane("skyvek.enermy" + std::to_string(std::clamp(i, 1, 4))), id(std::clamp(i, 1, 4)) {
    const Stats& s = stats(id);
    bulletType = s.bulletType;
    bulletSpeed = s.bulletSpeed;
    maxHp = s.maxHp;
    power = s.power;
    score = s.score;
    treasure = s.treasure;
    catchTarget = s.catchTarget;
}

void Enermy::init() {
    pooled_ = false;
    Plane::init();
    if (catchTarget) startCatch();
    if (st_mc) st_mc->gotoAndPlay(1);
    status_ = STATUS_FLY;
    list().push_back(self());
    setUseUpdate(true);
    // Comes last, because the shot is dispatched to listeners and the craft should already be
    // listed and updating by then.
    shoot();
}

void Enermy::shoot() {
    dispatch(GameSingleton::SHOOT, std::static_pointer_cast<Plane>(self()));
    if (status_ == STATUS_DEAD || pooled_) return;  // the shot may have ended the play, not the craft
    setFireTimer(MyMaths::getRandom(FIRE_MIN_S, FIRE_MAX_S, true), [this] { shoot(); });
}

void Enermy::update() {
    if (pause_ || GameSingleton::paused()) return;
    setX(x() - SPEED);
    stepCatch();
    // Kept as the last step, since nothing should move the craft once it is back in the pool.
    if (x() < OUT_X) dispose();
}

void Enermy::setStatus(int s) {
    // No hurt animation: a hit enemy flies straight on.
    Plane::setStatus(s == STATUS_HURT ? STATUS_FLY : s);
}

void Enermy::setPause(bool p) {
    Plane::setPause(p);
    if (!st_mc) return;
    if (p) st_mc->stop();
    else st_mc->play();
}

void Enermy::dispose() {
    if (pooled_ || destored_) return;
    pooled_ = true;
    auto keep = self();
    leaveList();
    if (st_mc) st_mc->stop();
    // A timer left running would make a pooled enemy shoot.
    stopFireTimer();
    stopCatch();
    setUseUpdate(false);
    content_->removeFromParent();
    gamebase::GameObjectPoor2::disposeObject(keep, id);
}

}  // namespace skyvek
