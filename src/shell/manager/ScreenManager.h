#pragma once
#include <memory>

#include "runtime/Clock.h"
#include "runtime/EventDispatcher.h"

namespace rt { class Container; class Stage; }

namespace shell {

class Kelvanto_Android;

// The orientation manager: switches to full-screen landscape 1000 ms after it is created and runs
// the first start once; keeps a landscape app between the two sideways orientations; reports
// activation and deactivation to the analytics service and the music.
class ScreenManager {
public:
    static constexpr double SWITCH_DELAY_MS = 1000;
    ScreenManager(const std::shared_ptr<rt::Stage>& stage, const std::shared_ptr<rt::Container>& uiLayer,
                  const std::shared_ptr<Kelvanto_Android>& root);
    ~ScreenManager();
    bool first = true;

private:
    void landscape();
    void orientation(rt::Event& e);
    std::weak_ptr<rt::Stage> stage_;
    std::weak_ptr<rt::Container> uiLayer_;
    std::weak_ptr<Kelvanto_Android> root_;
    rt::TimerScope timers_;
};

}  // namespace shell
