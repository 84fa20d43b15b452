#pragma once
#include <memory>

#include "gamebase/display/ui/UIGameBase.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "runtime/Container.h"

namespace gamebase {

class GameEvent;

// Holds the one current scene in the scene layer and switches it on CHANGE_SCENE.
class SceneManager : public LaunchSingleton<SceneManager>, public std::enable_shared_from_this<SceneManager> {
public:
    std::shared_ptr<rt::Container> content;
    std::shared_ptr<UIGameBase> scene() const { return scene_; }

    void attach();
    void detach();
    // Stops every sound but the two click sounds and destroys the current scene.
    void removeScene();

private:
    void change(GameEvent& e);
    std::shared_ptr<UIGameBase> scene_;
    bool detached_ = false;
};

}  // namespace gamebase
