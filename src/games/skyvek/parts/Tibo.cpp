/*
 * Lets the pointer drag the player's plane while a timer fires for it. startRun() sets that timer
 * and STATUS_FLY; a hit brings STATUS_HURT, and update() goes back to STATUS_FLY once the hurt
 * clip is nearly through. Contact with other craft is tested only while flying and is sent as
 * HIT_BODY for the scene to judge.
 */
#include "games/skyvek/parts/Tibo.h"

#include "games/skyvek/GameSingleton.h"
#include "gamebase/vo/AppVO.h"
#include "runtime/PointerEvent.h"
#include "runtime/Stage.h"

namespace skyvek {

std::weak_ptr<Tibo>& Tibo::instance() {
    static auto* w = new std::weak_ptr<Tibo>();
    return *w;
}

Tibo::Tibo(rt::ClipPtr skin, const gamebase::Bounds& b) : Plane(std::move(skin)), bounds(b) {
    bulletType = 0;
    bulletSpeed = 20;
    maxHp = MAX_HP;
    power = 1;
}

void Tibo::created() {
    Plane::created();
    // A weak reference, so I() finds the plane without keeping it alive.
    instance() = std::static_pointer_cast<Tibo>(shared_from_this());
    Plane::init();
    listen(content_, rt::PointerEvent::MOUSE_DOWN, [this](rt::Event&) { press(); });
    listen(content_, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { release(); });
    listen(content_, rt::PointerEvent::RELEASE_OUTSIDE, [this](rt::Event&) { release(); });
    if (auto st = gamebase::AppVO::STAGE.lock()) listen(st, rt::PointerEvent::MOUSE_UP, [this](rt::Event&) { release(); });
    setUseUpdate(true);
}

void Tibo::press() {
    if (isDrag_ || status_ == STATUS_DEAD) return;
    auto* s = content_->stage();
    if (!s) return;
    isDrag_ = true;
    // The stage keeps the origin inside the area (parent space, the scene's).
    s->startDrag(content_, false,
                 rt::Rect{static_cast<float>(bounds.bLeft), static_cast<float>(bounds.bUp),
                          static_cast<float>(bounds.width()), static_cast<float>(bounds.height())});
}

// One lifted pointer can reach more than one of the listeners, so a call with no drag under way
// does nothing.
void Tibo::release() {
    if (!isDrag_) return;
    isDrag_ = false;
    stopDrag();
}

void Tibo::startRun() {
    setFireTimer(FIRE_S, [this] { dispatch(GameSingleton::SHOOT, std::static_pointer_cast<Plane>(self())); });
    setStatus(STATUS_FLY);
}

void Tibo::setStatus(int s) {
    // Death is final: no later hit can put the plane back into another status.
    if (status_ == STATUS_DEAD) return;
    // The drag ends first, since Plane::setStatus() goes on to dispose(), which takes the content
    // off the display.
    if (s == STATUS_DEAD) release();
    Plane::setStatus(s);
    if (!st_mc) return;
    if (s == STATUS_FLY) {
        st_mc->gotoAndStop(1);
    } else if (s == STATUS_HURT) {
        if (pause_) st_mc->gotoAndStop(1);
        else st_mc->gotoAndPlay(1);
    }
}

void Tibo::update() {
    if (pause_ || GameSingleton::paused()) return;
    if (status_ == STATUS_HURT) {
        // With a clip of 12 frames, flying resumes from frame 10, before the clip can run past its
        // end.
        if (st_mc && st_mc->currentFrame() >= st_mc->totalFrames() - 2) setStatus(STATUS_FLY);
        return;
    }
    if (status_ != STATUS_FLY || !hot) return;
    for (auto& p : list()) {
        if (overlaps(*p)) {
            dispatch(GameSingleton::HIT_BODY, p);
            // Handling the event may take craft out of list(), so the loop must not go on; one
            // update reports one contact at most.
            return;
        }
    }
}

void Tibo::setPause(bool p) {
    Plane::setPause(p);
    if (!st_mc || status_ != STATUS_HURT) return;
    if (p) st_mc->stop();
    else st_mc->play();
}

// Off the display; the scene keeps it until it leaves.
void Tibo::dispose() {
    setUseUpdate(false);
    content_->removeFromParent();
}

void Tibo::destory() {
    if (destored_) return;
    release();
    if (instance().lock().get() == this) instance().reset();
    Plane::destory();
}

}  // namespace skyvek
