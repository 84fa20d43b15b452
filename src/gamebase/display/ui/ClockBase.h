#pragma once
#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// What both game clocks share: running on the Process tick, whole seconds counted from running
// frames (part-seconds carry over a stop), and TIME_OVER sent once when a second ends the time.
// The round base starts and stops a game's clock through this.
class ClockBase : public UIGameBase {
public:
    using UIGameBase::UIGameBase;

    void startTimer() { setUseUpdate(true); }
    void stopTimer() { setUseUpdate(false); }
    bool running() const { return useUpdate(); }
    virtual void resetTimer() = 0;
    void destory() override;

protected:
    // One whole second of running time has passed; true when that ended the time.
    virtual bool secondPassed() = 0;
    void update() final;

private:
    unsigned frameCount_ = 0;
};

}  // namespace gamebase
