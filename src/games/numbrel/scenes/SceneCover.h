#pragma once
#include "gamebase/display/ui/SceneCoverBase.h"

namespace numbrel {

// The title screen: one tap on start opens the puzzles.
class SceneCover : public gamebase::SceneCoverBase {
public:
    SceneCover() : SceneCoverBase("numbrel.scene_cover") {}

protected:
    void onStart() override;
};

}  // namespace numbrel
