#pragma once
#include "gamebase/display/ui/SceneCoverBase.h"

namespace shellop {

// The title screen: start, or read how to play.
class SceneCover : public gamebase::SceneCoverBase {
public:
    SceneCover() : SceneCoverBase("shellop.scene_cover") {}

protected:
    void onStart() override;
    void onHelp() override;
};

}  // namespace shellop
