#pragma once
#include <memory>
#include <vector>

#include "gamebase/display/ui/UIGameBase.h"
#include "runtime/Geometry.h"

namespace shellop {

// A bubble the turtle shot: flies straight on, traps the first free fish it touches, and is gone
// once it is well off the screen.
class Bubble : public gamebase::UIGameBase {
public:
    static constexpr int STATUS_FLYING = 1;
    static constexpr int STATUS_GONE = 2;
    static constexpr double SPEED = 26;  // pixels per frame
    static constexpr float STAGE_W = 1024, STAGE_H = 768;
    static constexpr float OFF_MARGIN = 30;  // beyond an edge before it is dropped

    Bubble() : UIGameBase("shellop.bubble") {}

    // The bubbles in flight.
    static std::vector<std::shared_ptr<Bubble>>& list();

    int status() const { return status_; }
    rt::Point velocity() const { return velocity_; }
    rt::ClipPtr hot() const { return hot_; }

    // From a point, along an angle in radians.
    void init(rt::Point from, double angle);
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    rt::Point velocity_{};
    int status_ = STATUS_GONE;
    rt::ClipPtr hot_;
};

}  // namespace shellop
