#pragma once
#include <memory>
#include <optional>

#include "gamebase/display/box/BoxBase.h"
#include "gamebase/display/ui/ReadyStart.h"
#include "gamebase/event/vo/HideBoxVO.h"
#include "gamebase/event/vo/ReadyStartVO.h"
#include "gamebase/utils/LaunchSingleton.h"
#include "runtime/Container.h"
#include "runtime/Shape.h"

namespace gamebase {

class GameEvent;

// One box at a time over one dim rectangle that swallows presses, and the ready-start countdown.
// A hide callback may end the whole game (the exit box); after it returns, only what is still
// current is touched.
class BoxManager : public LaunchSingleton<BoxManager>, public std::enable_shared_from_this<BoxManager> {
public:
    std::shared_ptr<rt::Container> container, blackLayer;
    std::shared_ptr<BoxBase> box() const { return box_; }
    std::shared_ptr<ReadyStart> countdown() const { return countdown_; }
    const std::shared_ptr<rt::Shape>& dim() const { return dim_; }

    void attach();
    void detach();

private:
    void showBox(GameEvent& e);
    void hideBox(GameEvent& e);
    void readyStart(GameEvent& e);
    void countdownEnded(const std::shared_ptr<ReadyStart>& rs);
    void releaseCountdown();
    void destroyBox();
    void removeDim();

    std::shared_ptr<BoxBase> box_;
    std::shared_ptr<ReadyStart> countdown_;
    std::optional<ReadyStartVO> readyVO_;
    std::optional<HideBoxVO> hideVO_;
    std::shared_ptr<rt::Shape> dim_;
    bool detached_ = false;
};

}  // namespace gamebase
