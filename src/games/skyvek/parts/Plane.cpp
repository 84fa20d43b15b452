/*
 * Gives a craft its health, status, hit test and two timers, one for firing and one for following
 * the player's height. created() binds the skin, init() readies a flight, and STATUS_DEAD stops
 * the firing and calls dispose(). Following is a loop: startCatch() waits, its timer starts a
 * glide, and stepCatch() moves one frame at a time until arrival starts the next wait.
 */
#include "games/skyvek/parts/Plane.h"

#include <algorithm>
#include <cmath>

#include "games/skyvek/parts/Tibo.h"
#include "gamebase/utils/MyMaths.h"
#include "runtime/Stage.h"

namespace skyvek {

using gamebase::Heartbeat;
using gamebase::MyMaths;

std::vector<std::shared_ptr<Plane>>& Plane::list() {
    static auto* l = new std::vector<std::shared_ptr<Plane>>();
    return *l;
}

bool Plane::hasBoss() {
    for (auto& p : list())
        if (p->isBoss()) return true;
    return false;
}

void Plane::resetList() {
    list().clear();
    list().reserve(8);
}

void Plane::created() {
    content_->mouseChildren = false;
    hot = content_->getChildByName("hot");
    st_mc = clipChild("st_mc");
    if (st_mc) st_mc->gotoAndStop(1);
    if (auto bp = content_->getChildByName("bulletPoint")) {
        // Kept as an offset from the craft's origin; whoever places a bullet adds the craft's
        // position.
        bulletPoint = {bp->x, bp->y};
        bp->removeFromParent();
    }
    if (auto l = clipChild("life")) {
        life = gamebase::construct<gamebase::Clock>(l);
        life->setVisible(false);
    }
}

void Plane::init() {
    pause_ = false;
    catchStatus_ = CATCH_WAIT;
    catchMove_.active = false;
    if (life) {
        life->totalTime = static_cast<unsigned>(std::max(1, maxHp));
        life->setVisible(false);
    }
    setHp(maxHp);
}

void Plane::setHp(int v) {
    // Only the lower end is held: 3 health less 5 gives 0, but a value above maxHp is kept, so
    // callers cap it. The bar takes the loss: maxHp 10 with 7 left shows 3.
    hp_ = std::max(0, v);
    if (life) life->setCurTime(maxHp - hp_);
}

void Plane::hurt(int p) {
    setHp(hp_ - p);
    if (life) life->setVisible(true);
}

void Plane::setStatus(int s) {
    status_ = s;
    if (s == STATUS_DEAD) {
        stopFireTimer();
        dispose();
    }
}

void Plane::setPause(bool p) {
    pause_ = p;
    if (fireTimer_) fireTimer_->pause = p;
    if (catchTimer_) catchTimer_->pause = p;
}

bool Plane::destroyedOrGone() const { return destored_ || status_ == STATUS_DEAD || !content_->stage(); }

bool Plane::overlaps(const rt::DisplayObject& o) const {
    if (!hot || destroyedOrGone() || !o.stage()) return false;
    return hot->hitTestObject(o);
}

void Plane::leaveList() {
    auto& l = list();
    auto it = std::find_if(l.begin(), l.end(), [this](const std::shared_ptr<Plane>& p) { return p.get() == this; });
    if (it != l.end()) l.erase(it);
}

void Plane::setFireTimer(double seconds, std::function<void()> fn) {
    if (fireTimer_) {
        fireTimer_->destory();
        fireRetired_ = std::move(fireTimer_);
    }
    fireTimer_ = std::make_unique<Heartbeat>(seconds, guard(std::move(fn)));
    fireTimer_->pause = pause_;
}

void Plane::stopFireTimer() {
    if (fireTimer_) {
        fireTimer_->destory();
        // Moved aside and not freed, because the call may come from within this timer's own tick.
        fireRetired_ = std::move(fireTimer_);
    }
}

void Plane::startCatch() {
    catchStatus_ = CATCH_WAIT;
    catchMove_.active = false;
    if (catchTimer_) {
        catchTimer_->destory();
        catchRetired_ = std::move(catchTimer_);
    }
    double s = MyMaths::getRandom(CATCH_MIN_S, CATCH_MAX_S, true);
    catchTimer_ = std::make_unique<Heartbeat>(s, guard([this] {
        // The timer is spent: retire it and move towards the player's height.
        if (catchTimer_) {
            catchTimer_->destory();
            catchRetired_ = std::move(catchTimer_);
        }
        catchStatus_ = CATCH_MOVE;
        auto tibo = Tibo::I();
        // Without a living player neither glide nor timer is set, so following ends until
        // startCatch() is called again.
        if (!tibo || tibo->status() == STATUS_DEAD) return;
        double d = std::abs(tibo->y() - (y() + bulletPoint.y));
        // A gap of 250 takes 2.5 s, which is 60 frames at 24 a second. At least one frame is
        // needed: a glide of none is never active, and stepCatch() would then not start the next
        // wait.
        int frames = static_cast<int>(std::round(d / CATCH_PX_PER_S * 24));
        catchMove_.start(y(), tibo->y(), std::max(1, frames));
    }));
    catchTimer_->pause = pause_;
}

void Plane::stopCatch() {
    catchMove_.active = false;
    if (catchTimer_) {
        catchTimer_->destory();
        catchRetired_ = std::move(catchTimer_);
    }
}

void Plane::stepCatch() {
    if (!catchMove_.active) return;
    setY(catchMove_.step());
    if (!catchMove_.active) startCatch();
}

void Plane::destory() {
    if (destored_) return;
    leaveList();
    fireTimer_.reset();
    fireRetired_.reset();
    catchTimer_.reset();
    catchRetired_.reset();
    if (life) life->destory();
    UIGameBase::destory();
}

}  // namespace skyvek
