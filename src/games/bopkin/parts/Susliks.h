#pragma once
#include <memory>
#include <string>

#include "gamebase/display/ui/UIGameBase.h"
#include "gamebase/utils/Heartbeat.h"

namespace bopkin {

// A mole in its hole. Each state is also the skin frame shown while in it; the frame's `st_mc`
// plays the state's animation, and the standing frame carries the character in `word_txt`.
class Susliks : public gamebase::UIGameBase {
public:
    static constexpr int STATUS_HOLE = 1;
    static constexpr int STATUS_UP = 2;
    static constexpr int STATUS_RIGHT = 3;
    static constexpr int STATUS_WRONG = 4;
    static constexpr int STATUS_DOWN = 5;
    static constexpr int STATUS_STAND = 6;

    using UIGameBase::UIGameBase;

    int status() const { return status_; }
    void setStatus(int s);
    // The carried character ("" for none).
    const std::string& word() const { return word_; }
    void setData(const std::any& d) override;
    void pause();
    void resume();
    bool timerPending() const { return timer_ && !timer_->destoryed(); }
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    rt::ClipPtr stateClip() const;
    // The next state after a random delay of min..max seconds, counted in unpaused ticks.
    void after(double minSec, double maxSec, int next);
    int status_ = STATUS_HOLE;
    std::string word_;
    std::unique_ptr<gamebase::Heartbeat> timer_;
    std::unique_ptr<gamebase::Heartbeat> retired_;  // the cancelled timer, kept while its tick may still be running
    bool paused_ = false;
};

}  // namespace bopkin
