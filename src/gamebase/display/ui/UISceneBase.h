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
    // Screen asleep: every playing sound to volume 0, and the game paused on its hub (not the
    // player's own pause, which would roll an ad chance) unless it is paused already. Awake: the
    // sounds back, and resumed only what the sleep paused.
    void activateGame();
    void deactivateGame();
    bool paused() const { return paused_; }

private:
    bool paused_ = false;            // between the hub's PAUSE_GAME and RESUME_GAME
    bool pausedBySleep_ = false;     // that pause came from deactivateGame
};

}  // namespace gamebase
