#pragma once
#include <memory>

#include "gamebase/display/gameBox/GameBox.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "runtime/Container.h"

namespace gamebase {

// Keeps the back-button overlay in its layer for the whole launch.
class GameBoxManager : public LaunchSingleton<GameBoxManager> {
public:
    std::shared_ptr<rt::Container> content;
    std::shared_ptr<GameBox> gameBox;
    void detach();
};

}  // namespace gamebase
