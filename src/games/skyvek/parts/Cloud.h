#pragma once
#include <memory>
#include <vector>

#include "gamebase/display/ui/UIGameBase.h"

namespace skyvek {

// A background cloud (skin `skyvek.cloud`) drifting left at a random size and height.
class Cloud : public gamebase::UIGameBase {
public:
    static constexpr float START_X = 1024 + 100;
    static constexpr float OUT_X = -100;
    static constexpr float SPEED = 5;
    static constexpr int Y_MIN = 140, Y_MAX = 560;
    static constexpr double SCALE_MIN = 0.7, SCALE_MAX = 1.3;

    Cloud() : UIGameBase("skyvek.cloud") {}
    static std::vector<std::shared_ptr<Cloud>>& list();
    static void resetList();

    void init();
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    void leaveList();
    bool pooled_ = true;
};

}  // namespace skyvek
