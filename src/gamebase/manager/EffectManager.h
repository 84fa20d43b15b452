#pragma once
#include <memory>

#include "gamebase/utils/LaunchSingleton.h"
#include "runtime/Container.h"

namespace gamebase {

class GameEvent;

// Places pooled effects and fly effects in the effect layer (closed to input).
class EffectManager : public LaunchSingleton<EffectManager>, public std::enable_shared_from_this<EffectManager> {
public:
    std::shared_ptr<rt::Container> container;
    void attach();
    void detach();

private:
    void showEffect(GameEvent& e);
    void showFly(GameEvent& e);
};

}  // namespace gamebase
