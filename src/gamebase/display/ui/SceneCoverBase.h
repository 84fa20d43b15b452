#pragma once
#include <memory>

#include "gamebase/display/ui/UIButton.h"
#include "gamebase/display/ui/UISceneBase.h"

namespace gamebase {

// The title screen every game opens with: `start_btn` leads to the play and, where the skin has
// one, `help_btn` to how it is played (a help scene or a help box). Each tap plays box sound
// "click" before the game's own step.
class SceneCoverBase : public UISceneBase {
protected:
    using UISceneBase::UISceneBase;
    void created() override;
    virtual void onStart() = 0;
    virtual void onHelp() {}

    std::shared_ptr<UIButton> start_btn;
    std::shared_ptr<UIButton> help_btn;  // none when the skin has no `help_btn`
};

}  // namespace gamebase
