#pragma once
#include <memory>

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Geometry.h"

namespace rt { class Stage; }

namespace shell {

// The Android back and menu keys. The back key never navigates: the first press shows
// "再按一次将退出应用" and opens a 2000 ms window; a second press inside it quits the app.
class KeyboardManager {
public:
    static constexpr double QUIT_WINDOW_MS = 2000;
    // The quit tip sits this far above the bottom edge, below the middle where boxes ask their
    // question (a game's exit box is open when a child presses back twice to leave).
    static constexpr float TIP_FROM_BOTTOM = 100;
    static rt::Point tipPoint();
    explicit KeyboardManager(const std::shared_ptr<rt::Stage>& stage);
    ~KeyboardManager();
    bool quitWindowOpen() const { return static_cast<bool>(delay); }
    rt::TimerHandle delay;

private:
    void backUp();
    std::weak_ptr<rt::Stage> stage_;
    rt::ListenerId downId_ = 0, upId_ = 0;
    rt::TimerScope timers_;
};

}  // namespace shell
