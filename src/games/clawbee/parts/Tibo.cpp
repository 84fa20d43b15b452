/*
 * Steps the claw as a state machine, one move per update(): swing, shoot, pull back, then a happy
 * or sad mood until its clip nears the end. A hit while shooting goes through catchFish(), and
 * once the arm is back at its shortest, deliver() reports the catch with GET_FISH. The mood is set
 * from outside, through setHappy() or setSad(). While the game singleton's pause flag is set,
 * nothing moves.
 */
#include "games/clawbee/parts/Tibo.h"

#include "games/clawbee/GameSingleton.h"
#include "games/clawbee/vo/FishVO.h"
#include "gamebase/utils/MyMaths.h"

namespace clawbee {

using gamebase::MyMaths;

void Tibo::created() {
    content_->mouseEnabled = content_->mouseChildren = false;
    content_->gotoAndStop(1);
    claw_ = gamebase::construct<Claw>(clipChild("claw"));
    direction_ = MyMaths::probability(50) ? 1 : -1;
    claw_->setRotation(0);
    claw_->setLength(claw_->minLen());
    setUseUpdate(true);
}

// Rubbish of weight 7 comes back at 10 - 7 = 3 pixels a frame. Weights must stay below BACK_SPEED,
// or the arm would never get back.
int Tibo::speed() const { return BACK_SPEED - (fish_ ? fish_->weight : 0); }

void Tibo::setStatus(int s) {
    status_ = s;
    int frame = s == STATUS_HAPPY ? 2 : s == STATUS_SAD ? 3 : 1;
    if (content_->currentFrame() != frame) content_->gotoAndStop(frame);
    // The mood clip restarts from frame 1 because update() ends the mood by that clip's current
    // frame.
    if (frame != 1)
        if (auto st = clipChild("st_mc")) st->gotoAndPlay(1);
}

void Tibo::shoot() {
    if (status_ == STATUS_SWING) setStatus(STATUS_SHOOT);
}

void Tibo::pullBack() {
    if (status_ == STATUS_SHOOT) setStatus(STATUS_BACK);
}

void Tibo::setHappy() { setStatus(STATUS_HAPPY); }
void Tibo::setSad() { setStatus(STATUS_SAD); }

void Tibo::letGo() { fish_.reset(); }

void Tibo::update() {
    auto gs = GameSingleton::peek();
    if (gs && gs->pause) return;
    // A held swimmer taken away (disposed with the others at a level's start) is no longer held.
    if (fish_ && (fish_->inPool() || fish_->status != Fish::STATUS_CAUGHT)) fish_.reset();
    switch (status_) {
        case STATUS_SWING:
            swing();
            break;
        case STATUS_SHOOT: {
            claw_->setLength(claw_->length() + SHOOT_STEP);
            const auto& hot = *claw_->hot();
            for (auto& f : Fish::list()) {
                // Only free swimmers count, and the return stops at the first hit, so the claw
                // holds one at most.
                if (f->status == Fish::STATUS_SWIM && hot.hitTestObject(*f->content())) {
                    catchFish(f);
                    return;
                }
            }
            if (claw_->length() > MAX_LEN) setStatus(STATUS_BACK);
            break;
        }
        case STATUS_BACK: {
            float len = claw_->length() - static_cast<float>(speed());
            if (len <= claw_->minLen()) {
                claw_->setLength(claw_->minLen());
                deliver();
            } else {
                claw_->setLength(len);
            }
            break;
        }
        default: {
            auto st = clipChild("st_mc");
            // Without its animation the mood would never end: swing again at once.
            if (!st || st->currentFrame() >= st->totalFrames() - 2) setStatus(STATUS_SWING);
            break;
        }
    }
}

void Tibo::swing() {
    float r = claw_->rotation() + SWING_STEP * static_cast<float>(direction_);
    // The angle is held at the limit as the direction flips: 70 + 2 stays at 70, and the next
    // frame gives 68.
    if (r > SWING_LIMIT) {
        r = SWING_LIMIT;
        direction_ = -1;
    } else if (r < -SWING_LIMIT) {
        r = -SWING_LIMIT;
        direction_ = 1;
    }
    claw_->setRotation(r);
}

void Tibo::catchFish(const std::shared_ptr<Fish>& f) {
    fish_ = f;
    f->setCaught();
    const auto& head = claw_->head();
    const auto& hot = claw_->hot();
    // Above the water and its swimmers (the claw is drawn over them), under the prongs that grip it.
    head->addChildAt(f->content(), 0);
    f->setX(hot->x);
    f->setY(hot->y);
    // Cancels the claw's angle: at 30 degrees the catch is turned by -30.
    f->setRotation(-claw_->rotation());
    setStatus(STATUS_BACK);
}

void Tibo::deliver() {
    auto f = std::move(fish_);
    fish_.reset();
    // Swinging is restored before GET_FISH goes out, because a listener may set a mood that a
    // later change here would overwrite.
    setStatus(STATUS_SWING);
    if (!f) return;
    f->status = Fish::STATUS_DELIVERED;
    f->dispose();
    dispatch(GameSingleton::GET_FISH, FishVO{{}, f}.wrap());
}

void Tibo::destory() {
    if (destored_) return;
    setStatus(STATUS_SWING);
    // The held swimmer is also in the water's list, which returns it to its pool.
    fish_.reset();
    if (claw_) claw_->destory();
    UIGameBase::destory();
}

}  // namespace clawbee
