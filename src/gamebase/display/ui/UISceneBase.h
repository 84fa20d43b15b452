#pragma once
#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// Base of every scene. Made by the scene manager without arguments; a scene class passes its
// skin to this base. Creation opens the input gate and subscribes pause/resume on the hub and the
// host's activate/deactivate on the display root.
class UISceneBase : public UIGameBase {
public:
    using UIGameBase::UIGameBase;
    void destory() override;

protected:
    void created() override;
    virtual void addListeners();
    virtual void removeListeners();
    virtual void pauseGame() {}
    virtual void resumeGame() {}
    void activateGame();    // every playing sound to volume 1
    void deactivateGame();  // every playing sound to volume 0
};

}  // namespace gamebase
