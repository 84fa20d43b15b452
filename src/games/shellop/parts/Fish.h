#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gamebase/data/Bounds.h"
#include "gamebase/display/ui/UIGameBase.h"

namespace shellop {

// A swimming fish of one kind. Its skin faces right; swimming left mirrors it. Free and trapped
// fish cross the water and come back from the side they left by; a matched fish floats up and out.
class Fish : public gamebase::UIGameBase {
public:
    static constexpr int STATUS_FREE = 1;
    static constexpr int STATUS_TRAPPED = 2;
    static constexpr int STATUS_MATCHED = 3;
    static constexpr int STATUS_REMOVED = 4;

    static constexpr int SPEED_MIN = 4;
    static constexpr int SPEED_MAX = 8;
    static constexpr int SPEED_AGAIN = 4;        // after a crossing
    static constexpr float STAGE_W = 1024;
    static constexpr float TURN_MARGIN = 100;    // how far off the screen a fish turns
    static constexpr double ENTER_FAR = 400;     // first entry: this far off the side at most
    static constexpr double ENTER_NEAR = 50;     // and at least this far
    static constexpr double REENTER_RIGHT_MIN = 50, REENTER_RIGHT_MAX = 100;  // beyond the right edge
    static constexpr double REENTER_LEFT_MIN = -100, REENTER_LEFT_MAX = -50;
    static constexpr float FLOAT_SPEED = 10;     // matched, up per frame
    static constexpr float GONE_Y = -50;
    static constexpr int BUBBLE_TRAPPED = 1;     // frames of the `bubble` child
    static constexpr int BUBBLE_MATCHED = 2;

    explicit Fish(int id);

    // The fish of the level still present, in the order they were made.
    static std::vector<std::shared_ptr<Fish>>& list();

    int id() const { return id_; }
    int direction() const { return direction_; }
    int speed() const { return speed_; }
    int status() const { return status_; }
    void setStatus(int s);
    const gamebase::Bounds& bounds() const { return bounds_; }
    rt::ClipPtr hot() const { return hot_; }

    void init(const gamebase::Bounds& bounds, int direction);
    void stopSwim();
    void playSwim();
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    void face(int direction);
    double randomY() const;
    int id_;
    int direction_ = 1;
    int speed_ = SPEED_MIN;
    int status_ = STATUS_REMOVED;
    gamebase::Bounds bounds_;
    rt::ClipPtr st_mc, bubble_, hot_;
};

}  // namespace shellop
