#pragma once
#include "gamebase/display/ui/SceneCoverBase.h"

namespace skyvek {

// The title screen: start a round or read how to play.
class SceneCover : public gamebase::SceneCoverBase {
public:
    SceneCover() : SceneCoverBase("skyvek.scene_cover") {}

protected:
    void onStart() override;
    void onHelp() override;
};

}  // namespace skyvek
