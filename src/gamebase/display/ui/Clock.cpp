/*
 * Counts elapsed time up to totalTime and turns it into a dial frame, with changes of time going
 * through setCurTime().
 */
#include "gamebase/display/ui/Clock.h"

#include <algorithm>
#include <cmath>


namespace gamebase {

void Clock::created() { content_->gotoAndStop(1); }

void Clock::setCurTime(double v) {
    curTime_ = std::clamp(v, 0.0, static_cast<double>(totalTime));
    const int frames = content_->totalFrames();
    // With totalTime 60 and 30 frames, 45 s gives 22.5 and so frame 22; 0 s is raised to frame 1.
    double f = totalTime > 0 ? curTime_ / totalTime * frames : 1;
    content_->gotoAndStop(static_cast<int>(std::floor(std::clamp(f, 1.0, static_cast<double>(frames)))));
}

void Clock::addTime(int n) { setCurTime(std::floor(curTime_ - n)); }

bool Clock::secondPassed() {
    setCurTime(curTime_ + 1);
    return curTime_ >= totalTime;
}

}  // namespace gamebase
