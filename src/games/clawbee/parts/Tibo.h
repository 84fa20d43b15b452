#pragma once
#include <memory>

#include "games/clawbee/parts/Claw.h"
#include "games/clawbee/parts/Fish.h"
#include "gamebase/display/ui/UIGameBase.h"

namespace clawbee {

// The mascot above the water with its claw. It swings the claw from side to side; shot out, the
// arm grows until the head's catching area meets a swimmer or the arm is too long, then pulls back,
// slower the heavier the catch, and hands the catch in at rest. Skin frames: 1 normal, 2 happy,
// 3 sad; frames 2 and 3 carry an `st_mc` whose end (its third-last frame) sets the claw swinging again.
class Tibo : public gamebase::UIGameBase {
public:
    static constexpr int STATUS_SWING = 1;
    static constexpr int STATUS_SHOOT = 2;
    static constexpr int STATUS_BACK = 3;
    static constexpr int STATUS_HAPPY = 4;
    static constexpr int STATUS_SAD = 5;
    static constexpr float SWING_STEP = 2;     // degrees a frame
    static constexpr float SWING_LIMIT = 70;   // degrees either side
    static constexpr float SHOOT_STEP = 10;    // pixels a frame out
    static constexpr float MAX_LEN = 550;      // an arm longer than this comes back empty
    static constexpr int BACK_SPEED = 10;      // pixels a frame back, less the catch's weight

    using UIGameBase::UIGameBase;

    int status() const { return status_; }
    int direction() const { return direction_; }
    const std::shared_ptr<Claw>& claw() const { return claw_; }
    const std::shared_ptr<Fish>& fish() const { return fish_; }
    float minLen() const { return claw_->minLen(); }
    // The arm's speed back: BACK_SPEED less the held swimmer's weight.
    int speed() const;

    void shoot();     // swinging -> shooting out
    void pullBack();  // shooting out -> pulling back
    void setHappy();
    void setSad();
    // Lets go of the held swimmer (it is disposed with the others); the arm comes back empty.
    void letGo();
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    void swing();
    void setStatus(int s);
    void catchFish(const std::shared_ptr<Fish>& f);
    void deliver();
    std::shared_ptr<Claw> claw_;
    std::shared_ptr<Fish> fish_;
    int status_ = STATUS_SWING;
    int direction_ = 1;
};

}  // namespace clawbee
