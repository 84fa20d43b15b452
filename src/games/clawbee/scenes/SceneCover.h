#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace clawbee {

// The title screen: the start button opens the game.
class SceneCover : public gamebase::UISceneBase {
public:
    SceneCover() : UISceneBase("clawbee.scene_cover") {}
    void destory() override;

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> start_btn;
};

}  // namespace clawbee
