#pragma once
#include "gamebase/display/ui/SceneCoverBase.h"

namespace clawbee {

// The title screen: the start button opens the game.
class SceneCover : public gamebase::SceneCoverBase {
public:
    SceneCover() : SceneCoverBase("clawbee.scene_cover") {}

protected:
    void onStart() override;
};

}  // namespace clawbee
