#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace skyvek {

// How to play, drawn: drag the plane, dodge, catch the pick-ups. Back to the cover.
class SceneHelp : public gamebase::UISceneBase {
public:
    SceneHelp() : UISceneBase("skyvek.scene_help") {}

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> back_btn;
};

}  // namespace skyvek
