/*
 * Drives the boss through its glide, height tracking and beam. update advances all three each
 * frame, and nextBeam, first called when the glide ends, keeps re-arming itself by timer. The beam
 * goes from idle to charge to fire and back, paced by the frames of the skill clip.
 */
#include "games/skyvek/parts/Boss.h"

#include "games/skyvek/GameSingleton.h"
#include "games/skyvek/parts/Tibo.h"
#include "gamebase/utils/GameObjectPool.h"
#include "gamebase/utils/MyMaths.h"

namespace skyvek {

using gamebase::MyMaths;

Boss::Boss() : Plane("skyvek.boss") {
    maxHp = MAX_HP;
    score = SCORE;
    treasure = TREASURE;
    catchTarget = true;
    bulletType = -1;
}

void Boss::created() {
    Plane::created();
    content_->gotoAndStop(1);
    skill = clipChild("skill");
    if (skill) {
        skill->gotoAndStop(1);
        skill->mouseEnabled = false;
        bulletPoint = {skill->x, skill->y};
    }
}

void Boss::init() {
    pooled_ = false;
    Plane::init();
    shootStatus_ = SHOOT_IDLE;
    if (skill) skill->gotoAndStop(1);
    content_->gotoAndStop(1);
    startCatch();
    if (st_mc) st_mc->gotoAndPlay(1);
    // Set directly because setStatus refuses to leave STATUS_DEAD, which a boss reused from the
    // pool may still hold.
    status_ = STATUS_FLY;
    glide_.start(x(), BOSS_X, static_cast<int>(GLIDE_S * 24));
    list().push_back(self());
    setUseUpdate(true);
}

// Re-arms the timer before anything else, so a beam still in progress skips one turn without
// ending the cycle. The first call charges at once.
void Boss::nextBeam() {
    setFireTimer(MyMaths::getRandom(BEAM_MIN_S, BEAM_MAX_S, true), [this] { nextBeam(); });
    if (shootStatus_ != SHOOT_IDLE || !skill) return;
    shootStatus_ = SHOOT_CHARGE;
    skill->gotoAndPlay(1);
}

void Boss::stepBeam() {
    if (shootStatus_ == SHOOT_IDLE || !skill) return;
    if (shootStatus_ == SHOOT_CHARGE && skill->currentFrame() >= FIRE_FRAME) shootStatus_ = SHOOT_FIRE;
    if (shootStatus_ != SHOOT_FIRE) return;
    // The beam ends two frames before the clip does: with 60 frames it can hit from frame 24 to 57
    // and goes idle at 58.
    if (skill->currentFrame() >= skill->totalFrames() - 2) {
        shootStatus_ = SHOOT_IDLE;
        skill->gotoAndStop(1);
        return;
    }
    auto tibo = Tibo::I();
    if (tibo && tibo->overlaps(*skill)) dispatch(GameSingleton::BOSS_SKILL_HIT_TIBO, skillPower);
}

void Boss::update() {
    if (pause_ || GameSingleton::paused()) return;
    if (glide_.active) {
        setX(glide_.step());
        if (!glide_.active) nextBeam();
    }
    stepCatch();
    stepBeam();
    if (status_ == STATUS_HURT && st_mc && st_mc->currentFrame() >= st_mc->totalFrames() - 2) setStatus(STATUS_FLY);
}

// Death is final here. A hit during the hurt frame does not restart that frame.
void Boss::setStatus(int s) {
    if (status_ == STATUS_DEAD && s != STATUS_DEAD) return;
    Plane::setStatus(s);
    if (s == STATUS_FLY) {
        content_->gotoAndStop(1);
        if (st_mc && !pause_) st_mc->play();
    } else if (s == STATUS_HURT && content_->currentFrame() != 2) {
        content_->gotoAndStop(2);
        if (st_mc && !pause_) st_mc->play();
    }
}

void Boss::setPause(bool p) {
    Plane::setPause(p);
    if (st_mc) {
        if (p) st_mc->stop();
        else st_mc->play();
    }
    // An idle beam is left stopped, or resuming would play its charge with no shot under way.
    if (skill && shootStatus_ != SHOOT_IDLE) {
        if (p) skill->stop();
        else skill->play();
    }
}

void Boss::dispose() {
    if (pooled_ || destored_) return;
    pooled_ = true;
    // Holds a reference, since leaving the list may drop the last other one before the pool takes
    // the boss.
    auto keep = self();
    leaveList();
    glide_.active = false;
    shootStatus_ = SHOOT_IDLE;
    if (skill) skill->gotoAndStop(1);
    if (st_mc) st_mc->stop();
    stopFireTimer();
    stopCatch();
    setUseUpdate(false);
    content_->removeFromParent();
    gamebase::GameObjectPool::disposeObject(keep);
}

}  // namespace skyvek
