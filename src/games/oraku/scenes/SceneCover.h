#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace oraku {

// The title screen: start the play, or read how it goes.
class SceneCover : public gamebase::UISceneBase {
public:
    SceneCover() : UISceneBase("oraku.scene_cover") {}
    void destory() override;

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> start_btn;
    std::shared_ptr<gamebase::UIButton> help_btn;
};

}  // namespace oraku
