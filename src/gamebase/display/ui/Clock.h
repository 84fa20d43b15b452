#pragma once
#include "gamebase/display/ui/ClockBase.h"

namespace gamebase {

// Elapsed seconds on a dial: skin frames 1..N show the elapsed share of totalTime. Sends
// TIME_OVER once per expiry (ClockBase).
class Clock : public ClockBase {
public:
    using ClockBase::ClockBase;

    unsigned totalTime = 0;  // set by the game right after creation
    double curTime() const { return curTime_; }
    void setCurTime(double v);
    void resetTimer() override { setCurTime(0); }
    void addTime(int n);  // gives n seconds back
    bool isOver() const { return curTime_ >= totalTime; }

protected:
    void created() override;
    bool secondPassed() override;

private:
    double curTime_ = 0;
};

}  // namespace gamebase
