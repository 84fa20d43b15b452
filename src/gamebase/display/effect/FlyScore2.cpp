/*
 * Joins FlyBase2's motion with a ScoreFlyFace, built in created() because setData(), hideSign()
 * and destory() use it without a check.
 */
#include "gamebase/display/effect/FlyScore2.h"

namespace gamebase {

void FlyScore2::created() {
    FlyBase2::created();
    face_ = std::make_unique<ScoreFlyFace>(content_);
}

void FlyScore2::setData(const std::any& d) {
    FlyBase2::setData(d);
    if (auto v = std::any_cast<int>(&d)) face_->show(*v);
}

void FlyScore2::hideSign() { face_->hideSign(); }

void FlyScore2::destory() {
    if (destored_) return;
    face_->destory();
    FlyBase2::destory();
}

}  // namespace gamebase
