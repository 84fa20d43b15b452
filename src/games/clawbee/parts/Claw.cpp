/*
 * Finds the claw's clips and keeps the head at the arm's end whenever the length changes.
 */
#include "games/clawbee/parts/Claw.h"

#include <algorithm>

#include "runtime/Log.h"

namespace clawbee {

void Claw::created() {
    content_->mouseEnabled = content_->mouseChildren = false;
    body_ = clipChild("body");
    head_ = clipChild("head");
    if (head_) hot_ = std::dynamic_pointer_cast<rt::Clip>(head_->getChildByName("hot"));
    if (!body_ || !head_ || !hot_) rt::Log::print("clawbee: the claw's art lacks body, head or hot");
    // Empty clips fill in for absent art, so setLength can use the pointers unchecked.
    if (!body_) body_ = std::make_shared<rt::Clip>();
    if (!head_) head_ = std::make_shared<rt::Clip>();
    if (!hot_) hot_ = std::make_shared<rt::Clip>();
    bodyTop_ = body_->y;
    minLen_ = std::max(1.0f, body_->height());
    len_ = minLen_;
}

// Never shorter than at rest: with body at y 10 and a rest length of 50, asking for 30 gives 50
// and puts the head at 60.
void Claw::setLength(float v) {
    len_ = std::max(v, minLen_);
    body_->setHeight(len_);
    head_->y = bodyTop_ + len_;
}

}  // namespace clawbee
