/*
 * Puts a ScoreFlyFace on the rising fly's skin and passes it int data; data of another type leaves
 * the digits as they were.
 */
#include "gamebase/display/effect/FlyScore.h"

namespace gamebase {

void FlyScore::created() {
    FlyBase::created();
    face_ = std::make_unique<ScoreFlyFace>(content_);
}

void FlyScore::setData(const std::any& d) {
    FlyBase::setData(d);
    if (auto v = std::any_cast<int>(&d)) face_->show(*v);
}

void FlyScore::hideSign() { face_->hideSign(); }

void FlyScore::destory() {
    if (destored_) return;
    face_->destory();
    FlyBase::destory();
}

}  // namespace gamebase
