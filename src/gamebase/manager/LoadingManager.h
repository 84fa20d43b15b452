/*
 * Declares the manager behind the show and hide loading events; its user sets the layers and calls
 * attach and detach.
 */
#pragma once
#include <memory>

#include "gamebase/display/loading/Loading.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "runtime/Container.h"
#include "runtime/Shape.h"

namespace gamebase {

class GameEvent;

// The loading indicator over its own dim rectangle (which swallows presses).
class LoadingManager : public LaunchSingleton<LoadingManager>, public std::enable_shared_from_this<LoadingManager> {
public:
    // Either may be null; show then skips adding the indicator or the dim.
    std::shared_ptr<rt::Container> container, blackLayer;
    std::shared_ptr<Loading> loading() const { return loading_; }
    const std::shared_ptr<rt::Shape>& dim() const { return dim_; }
    void attach();
    void detach();

private:
    void show(GameEvent& e);
    void hide();
    // Null while nothing is shown, which is how show tells a first request from an update.
    std::shared_ptr<Loading> loading_;
    std::shared_ptr<rt::Shape> dim_;
};

}  // namespace gamebase
