#pragma once
#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// Elapsed seconds on a dial: skin frames 1..N show the elapsed share of totalTime. Counts whole
// seconds of running Process ticks; part-seconds carry over a stop. Sends TIME_OVER once per expiry.
class Clock : public UIGameBase {
public:
    using UIGameBase::UIGameBase;

    unsigned totalTime = 0;  // set by the game right after creation
    double curTime() const { return curTime_; }
    void setCurTime(double v);
    void startTimer() { setUseUpdate(true); }
    void stopTimer() { setUseUpdate(false); }
    void resetTimer() { setCurTime(0); }
    void addTime(int n);  // gives n seconds back
    bool isOver() const { return curTime_ >= totalTime; }
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    double curTime_ = 0;
    unsigned frameCount_ = 0;
};

}  // namespace gamebase
