#include "games/shellop/parts/Tirtle.h"

namespace shellop {

void Tirtle::created() {
    content_->mouseEnabled = content_->mouseChildren = false;
    gotoAndStop(1);
}

void Tirtle::shoot(double angle) {
    setRotation(static_cast<float>(angle));
    gotoAndPlay(1);
    setUseUpdate(true);
}

void Tirtle::update() {
    // Back to standing on the second-last frame, before the timeline wraps to frame 1 by itself.
    if (currentFrame() < totalFrames() - 1) return;
    gotoAndStop(1);
    setUseUpdate(false);
}

}  // namespace shellop
