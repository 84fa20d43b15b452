/*
 * Turns running ticks into whole seconds and ends the timer once secondPassed() reports that the
 * time is up.
 */
#include "gamebase/display/ui/ClockBase.h"

#include "gamebase/event/GameEvent.h"
#include "gamebase/vo/AppVO.h"

namespace gamebase {

void ClockBase::update() {
    if (++frameCount_ < static_cast<unsigned>(AppVO::FPS)) return;
    frameCount_ = 0;
    if (!secondPassed()) return;
    // Stopping first lets a TIME_OVER listener start the clock again.
    stopTimer();
    dispatch(GameEvent::TIME_OVER);
}

void ClockBase::destory() {
    if (destored_) return;
    stopTimer();
    UIGameBase::destory();
}

}  // namespace gamebase
