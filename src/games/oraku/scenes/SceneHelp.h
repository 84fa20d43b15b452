#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace oraku {

// How to play, in pictures; back to the cover.
class SceneHelp : public gamebase::UISceneBase {
public:
    SceneHelp() : UISceneBase("oraku.scene_help") {}

protected:
    void created() override;

private:
    std::shared_ptr<gamebase::UIButton> back_btn;
};

}  // namespace oraku
