#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>

#include "gamebase/utils/LaunchSingleton.h"
#include "gamebase/utils/construct.h"
#include "runtime/Container.h"
#include "runtime/Geometry.h"

namespace gamebase {

// What to show: each request goes out as a GameEvent on the hub and the manager listening for it
// carries it out, so a game may also dispatch the event itself. No operation returns a value.
class GameController : public LaunchSingleton<GameController> {
public:
    void showScene(const UIClass& cls, std::any data = {});
    template <class T>
    void showScene(std::any data = {}) { showScene(classOf<T>(), std::move(data)); }
    void showBox(const UIClass& cls, std::any data = {});
    template <class T>
    void showBox(std::any data = {}) { showBox(classOf<T>(), std::move(data)); }
    void showBoxExit();
    void readyStart(std::function<void()> callback = {});
    void showReward(int /*id*/ = 0, std::function<void()> /*callback*/ = {}) {}  // nothing to show in this app
    void showEffect(const UIClass& cls, std::optional<rt::Point> position = {}, std::any data = {}, int type = 1,
                    std::function<void()> callback = {});
    void showRightWrong(bool isRight, std::optional<rt::Point> position = {}, bool onlySound = false);
    void showStar(std::optional<rt::Point> position = {}, bool hideSound = false);
    // Score flies go straight into the caller's container (as a rule the scene's skin).
    void showScoreEffect(rt::Container& container, int v, std::optional<rt::Point> position = {}, float upY = 100,
                         bool hideSign = false);
    void showScoreEffect2(rt::Container& container, int v, rt::Point start, rt::Point end, bool hideSign = false);
    void showLoading(double bytesLoaded = 0, double bytesTotal = 0);
    void hideLoading();
};

}  // namespace gamebase
