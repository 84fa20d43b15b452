/*
 * Swims a fish across the water frame by frame and lifts it out once it is matched. status_ steers
 * this: setStatus sets the bubble's look and the swim timeline, and update picks the motion. init
 * puts a fish in play and on the shared list; dispose takes it off and hands it to the pool under
 * its id, from where it can come back through init.
 */
#include "games/shellop/parts/Fish.h"

#include <algorithm>

#include "games/shellop/GameSingleton.h"
#include "gamebase/utils/GameObjectPoor2.h"
#include "gamebase/utils/MyMaths.h"

namespace shellop {

using gamebase::MyMaths;

std::vector<std::shared_ptr<Fish>>& Fish::list() {
    static auto* l = [] {
        auto* v = new std::vector<std::shared_ptr<Fish>>();  // never destroyed: no teardown at exit
        v->reserve(16);
        return v;
    }();
    return *l;
}

Fish::Fish(int id) : UIGameBase("shellop.fish" + std::to_string(id)), id_(id) {}

void Fish::created() {
    content_->mouseChildren = false;
    st_mc = clipChild("st_mc");
    bubble_ = clipChild("bubble");
    hot_ = clipChild("hot");
    if (st_mc) st_mc->gotoAndStop(1);
    if (bubble_) {
        bubble_->gotoAndStop(BUBBLE_TRAPPED);
        bubble_->visible = false;
    }
    if (hot_) hot_->visible = false;
}

// Zero counts as facing right, so direction_ is 1 or -1 and can multiply the speed.
void Fish::face(int direction) {
    direction_ = direction < 0 ? -1 : 1;
    content_->scaleX = static_cast<float>(direction_);
}

double Fish::randomY() const { return MyMaths::getRandom(bounds_.bUp, bounds_.bDown, true); }

void Fish::init(const gamebase::Bounds& bounds, int direction) {
    // Must come before randomY, which draws the height from these bounds now and after each
    // crossing.
    bounds_ = bounds;
    face(direction);
    setY(static_cast<float>(randomY()));
    if (direction_ > 0)
        setX(static_cast<float>(MyMaths::getRandom(-ENTER_FAR, ENTER_NEAR)));
    else
        setX(static_cast<float>(STAGE_W + MyMaths::getRandom(ENTER_NEAR, ENTER_FAR)));
    speed_ = static_cast<int>(MyMaths::getRandom(SPEED_MIN, SPEED_MAX, true));
    setStatus(STATUS_FREE);
    auto& l = list();
    auto self = std::static_pointer_cast<Fish>(shared_from_this());
    if (std::find(l.begin(), l.end(), self) == l.end()) l.push_back(self);
    setUseUpdate(true);
}

void Fish::setStatus(int s) {
    status_ = s;
    if (bubble_) {
        bubble_->visible = s == STATUS_TRAPPED || s == STATUS_MATCHED;
        bubble_->gotoAndStop(s == STATUS_MATCHED ? BUBBLE_MATCHED : BUBBLE_TRAPPED);
    }
    auto gs = GameSingleton::peek();
    // During a pause a fish set free or trapped does not start its swim timeline, but a stop still
    // goes through.
    const bool paused = gs && gs->pause;
    if (s == STATUS_FREE || s == STATUS_TRAPPED) {
        if (!paused) playSwim();
    } else {
        stopSwim();
    }
}

void Fish::stopSwim() {
    if (st_mc) st_mc->stop();
}

void Fish::playSwim() {
    if (st_mc) st_mc->play();
}

void Fish::update() {
    auto gs = GameSingleton::peek();
    if (gs && gs->pause) return;
    if (status_ == STATUS_FREE || status_ == STATUS_TRAPPED) {
        setX(x() + static_cast<float>(speed_ * direction_));
        // At speed 4 a fish at x 1122 reaches 1126, past 1024 + 100. It turns left and is put back
        // 50 to 100 beyond the edge, between x 1074 and 1124.
        if (direction_ > 0 && x() > STAGE_W + TURN_MARGIN) {
            face(-1);
            setX(STAGE_W + static_cast<float>(MyMaths::getRandom(REENTER_RIGHT_MIN, REENTER_RIGHT_MAX, true)));
        } else if (direction_ < 0 && x() < -TURN_MARGIN) {
            face(1);
            setX(static_cast<float>(MyMaths::getRandom(REENTER_LEFT_MIN, REENTER_LEFT_MAX, true)));
        } else {
            // No turn this frame, so height, speed and status are kept.
            return;
        }
        setY(static_cast<float>(randomY()));
        speed_ = SPEED_AGAIN;
        setStatus(STATUS_FREE);  // a trapped fish that swims off comes back free
    } else if (status_ == STATUS_MATCHED) {
        setY(y() - FLOAT_SPEED);
        // From y -45 the next step gives -55, above GONE_Y, and the fish leaves.
        if (y() < GONE_Y) dispose();
    }
}

void Fish::dispose() {
    // The status guards the pool: a second call must not hand in the same fish twice.
    if (status_ == STATUS_REMOVED) return;
    status_ = STATUS_REMOVED;
    auto self = std::static_pointer_cast<Fish>(shared_from_this());
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), self), l.end());
    setUseUpdate(false);
    stopSwim();
    // The base's dispose is not called here, so the fish leaves the display by this line.
    content_->removeFromParent();
    if (!destored_) gamebase::GameObjectPoor2::disposeObject(self, id_);
}

void Fish::destory() {
    if (destored_) return;
    auto self = std::static_pointer_cast<Fish>(shared_from_this());
    auto& l = list();
    l.erase(std::remove(l.begin(), l.end(), self), l.end());
    // With the status set first, a dispose call during the base teardown returns before it reaches
    // the pool.
    status_ = STATUS_REMOVED;
    UIGameBase::destory();
}

}  // namespace shellop
