#pragma once
#include "gamebase/display/ui/SceneCoverBase.h"

namespace oraku {

// The title screen: start the play, or read how it goes.
class SceneCover : public gamebase::SceneCoverBase {
public:
    SceneCover() : SceneCoverBase("oraku.scene_cover") {}

protected:
    void onStart() override;
    void onHelp() override;
};

}  // namespace oraku
