#pragma once
#include "gamebase/display/ui/SceneCoverBase.h"

namespace zoomra {

// The title screen: start the play, or look at how it is played.
class SceneCover : public gamebase::SceneCoverBase {
public:
    SceneCover() : SceneCoverBase("zoomra.scene_cover") {}

protected:
    void onStart() override;
    void onHelp() override;
};

}  // namespace zoomra
