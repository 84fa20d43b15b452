#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace shellop {

// The title screen: start, or read how to play.
class SceneCover : public gamebase::UISceneBase {
public:
    SceneCover() : UISceneBase("shellop.scene_cover") {}
    void destory() override;

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> start_btn, help_btn;
};

}  // namespace shellop
