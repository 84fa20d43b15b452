#pragma once
#include "gamebase/display/ui/UIGameBase.h"

namespace shellop {

// The turtle at the bottom of the water. Its clip stands on frame 1; frames 1 to the end are the
// shot. Its art faces up at rotation 0.
class Tirtle : public gamebase::UIGameBase {
public:
    using UIGameBase::UIGameBase;
    // Turns to the angle (degrees) and plays the shot from frame 1.
    void shoot(double angle);
    bool shooting() const { return useUpdate(); }

protected:
    void created() override;
    void update() override;
};

}  // namespace shellop
