#pragma once
#include <memory>
#include <any>

#include "rank/timer/IBaseTime.h"
#include "runtime/EventDispatcher.h"

namespace rank {

// A timer advanced by TimerManager. Sends BaseTimerEvent "timerEvent_enterFrame" every `delay` ms
// and "timerEvent_complete" when a positive repeat count is reached. Made stopped; registered with
// TimerManager from construction until dispose() (res() registers it again).
class BaseTimer : public rt::EventDispatcher, public IBaseTime {
public:
    explicit BaseTimer(int delay = 1000, int repeatCount = 0);
    ~BaseTimer() override;

    void res();
    void start(bool isResRepeatCount = false);
    void stop(bool isFully = true);
    void dispose() override;
    void run(int accruedTime) override;

    int delay() const override { return delay_; }
    void setDelay(int delay);  // moves the timer to the list of its new delay; below 1 counts as 1
    int repeatCount() const { return repeatCount_; }
    void setRepeatCount(int n) { repeatCount_ = n; }
    int nowRepeatCount() const { return nowRepeatCount_; }
    void setNowRepeatCount(int n);  // reaching the repeat count sends "timerEvent_complete"
    int accruedTime() const { return accrued_; }
    bool stopped() const { return stopped_; }
    bool lastStopFull() const { return lastStopFull_; }

    std::any exData;     // carried by the events
    bool isRepair = false;  // catch-up mode: missed periods fire on the next run

private:
    void send(const char* type);

    int delay_;
    int repeatCount_;
    int nowRepeatCount_ = 0;
    int accrued_ = 0;
    bool stopped_ = true;
    bool lastStopFull_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>();  // lets run() notice its own release
};

}  // namespace rank
