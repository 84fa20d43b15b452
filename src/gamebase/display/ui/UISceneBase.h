#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

class UIButton;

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
    // A button on the skin's child `child`: a tap plays box sound "click" and then runs `go`
    // (only while the scene is live). The scene releases it first in its destory.
    std::shared_ptr<UIButton> linkButton(const std::string& child, std::function<void()> go);

private:
    std::vector<std::shared_ptr<UIButton>> links_;
    bool paused_ = false;            // between the hub's PAUSE_GAME and RESUME_GAME
    bool pausedBySleep_ = false;     // that pause came from deactivateGame
};

}  // namespace gamebase
