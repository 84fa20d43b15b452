#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace zoomra {

// How to play, in pictures: a tap speeds a car up, the next stops it, the next lets it go on.
class SceneHelp : public gamebase::UISceneBase {
public:
    SceneHelp() : UISceneBase("zoomra.scene_help") {}

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> back_btn;
};

}  // namespace zoomra
