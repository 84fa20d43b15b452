/*
 * Adds up the elapsed time passed to run() and sends a frame event when the delay is reached, then
 * the complete event once a positive repeat count is met. Construction files the timer with
 * TimerManager, but nothing accrues until start().
 */
#include "rank/timer/BaseTimer.h"

#include <algorithm>

#include "rank/timer/BaseTimerEvent.h"
#include "rank/timer/TimerManager.h"

namespace rank {

BaseTimer::BaseTimer(int delay, int repeatCount) : delay_(std::max(1, delay)), repeatCount_(repeatCount) {
    TimerManager::instance().push(this);
}

BaseTimer::~BaseTimer() {
    // Never revive a manager that tests dropped: only unregister from a live one.
    if (auto* m = TimerManager::peek()) m->del(this);
}

void BaseTimer::res() {
    accrued_ = 0;
    nowRepeatCount_ = 0;
    stopped_ = true;
    TimerManager::instance().push(this);
}

void BaseTimer::start(bool isResRepeatCount) {
    if (isResRepeatCount) nowRepeatCount_ = 0;
    // With a repeat count of 3 and 3 periods done, start() leaves the timer stopped; start(true)
    // clears the count and runs it again.
    if (repeatCount_ > 0 && nowRepeatCount_ >= repeatCount_) return;
    stopped_ = false;
}

void BaseTimer::stop(bool isFully) {
    stopped_ = true;
    if (isFully) {
        accrued_ = 0;
        lastStopFull_ = true;
    }
}

void BaseTimer::dispose() {
    stop();
    TimerManager::instance().del(this);
}

void BaseTimer::setDelay(int delay) {
    delay = std::max(1, delay);
    if (delay == delay_) return;
    const int old = delay_;
    // Must be set before change(), which reads delay() to refile the timer.
    delay_ = delay;
    TimerManager::instance().change(old, this);
}

void BaseTimer::setNowRepeatCount(int n) {
    nowRepeatCount_ = n;
    if (repeatCount_ > 0 && nowRepeatCount_ >= repeatCount_) send(BaseTimerEvent::TIMER_EVENT_COMPLETE);
}

void BaseTimer::send(const char* type) {
    BaseTimerEvent e(type, exData);
    dispatchEvent(e);
}

void BaseTimer::run(int accruedTime) {
    if (stopped_) return;
    // A listener may destroy this timer during send(), so this is checked before any member is
    // touched again.
    std::weak_ptr<char> alive = alive_;
    accrued_ += accruedTime;
    while (accrued_ >= delay_) {
        if (stopped_) return;
        send(BaseTimerEvent::TIMER_EVENT_ENTER_FRAME);
        if (alive.expired()) return;
        // With delay 100 and 250 accrued, catch-up mode fires twice and keeps 50; otherwise one
        // event fires and the rest is dropped. A full stop inside the listener has already zeroed
        // accrued_, and subtracting then would make it negative.
        if (isRepair && !lastStopFull_)
            accrued_ -= delay_;
        else
            accrued_ = 0;
        lastStopFull_ = false;
        ++nowRepeatCount_;
        if (repeatCount_ > 0 && nowRepeatCount_ >= repeatCount_) {
            // Stopping before the event lets a listener call start(true) without having it undone.
            stop(true);
            send(BaseTimerEvent::TIMER_EVENT_COMPLETE);
            return;
        }
    }
}

}  // namespace rank
