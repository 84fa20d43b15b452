/*
 * Swaps frame and input on locking, and ignores up() and over() while locked so that frame 3
 * stays.
 */
#include "gamebase/display/gameBox/BoxButton.h"

namespace gamebase {

void BoxButton::setLock(bool v) {
    lock_ = v;
    content_->mouseEnabled = !v;
    content_->gotoAndStop(v ? 3 : 1);
}

void BoxButton::up() {
    if (!lock_) UIButton::up();
}

void BoxButton::over() {
    if (!lock_) UIButton::over();
}

}  // namespace gamebase
