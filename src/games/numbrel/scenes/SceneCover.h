#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace numbrel {

// The title screen: one tap on start opens the puzzles.
class SceneCover : public gamebase::UISceneBase {
public:
    SceneCover() : UISceneBase("numbrel.scene_cover") {}
    void destory() override;

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> start_btn;
};

}  // namespace numbrel
