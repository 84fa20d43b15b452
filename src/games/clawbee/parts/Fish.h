#pragma once
#include <memory>
#include <string>
#include <vector>

#include "gamebase/data/Bounds.h"
#include "gamebase/display/ui/UIGameBase.h"

namespace clawbee {

// A swimmer on one of the four rows: a fish (skin clawbee.fishN, facing right) or, as Rubbish,
// a piece of rubbish. It swims across the water, leaves at the far side and asks for a new swimmer
// on its row; caught, it rides the claw until it is delivered.
class Fish : public gamebase::UIGameBase {
public:
    static constexpr int KINDS = 4;
    static constexpr int SPEED_MIN = 5;   // pixels a frame
    static constexpr int SPEED_MAX = 10;
    static constexpr int START_JITTER = 10;  // pixels either side of the edge a swimmer starts at
    static constexpr int STATUS_SWIM = 1;
    static constexpr int STATUS_CAUGHT = 2;
    static constexpr int STATUS_DELIVERED = 3;

    explicit Fish(int kind);

    // The swimmers in the water, including one being hauled in, in the order they entered.
    static std::vector<std::shared_ptr<Fish>>& list();
    // The real fish in the list that swim.
    static int fishCount();

    int id = 1;
    int score = 0;
    int weight = 0;
    bool isFish = true;
    int posID = 0;
    int status = STATUS_DELIVERED;

    int direction() const { return direction_; }
    // -1 swims left (mirrored), 1 right; draws a new speed.
    void setDirection(int d);
    int speed() const { return speed_; }

    // Into the water at the edge it swims away from, on row posID at height y0.
    void init(const gamebase::Bounds& bounds, int posID, double y0, int direction);
    // Caught: stops swimming and its animation.
    void setCaught();
    // Out of the list and the display, back into the pool of its id. Once per use: a swimmer in
    // two lists (the water and the claw) is returned only the first time.
    void dispose() override;
    bool inPool() const { return inPool_; }
    void pauseAnimation();
    void resumeAnimation();
    void destory() override;

protected:
    Fish(const std::string& skin, int kind, int worth, int heft, bool fish);
    void update() override;

private:
    rt::ClipPtr anim() const { return clipChild("st_mc"); }
    gamebase::Bounds bounds_;
    int direction_ = 1;
    int speed_ = SPEED_MIN;
    bool inPool_ = false;
};

}  // namespace clawbee
