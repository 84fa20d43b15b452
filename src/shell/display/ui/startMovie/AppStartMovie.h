#pragma once
#include <functional>
#include <memory>

#include "runtime/Clock.h"
#include "shell/display/ui/UISimpleBase.h"

namespace rt { class Shape; }

namespace shell {

// The start movie on the clip `app_start_movie`: its last frame over a white backdrop, shown while
// the app loads.
class AppStartMovie : public UISimpleBase {
public:
    AppStartMovie();
    std::string className() const override { return "AppStartMovie"; }

    std::function<void(const std::shared_ptr<AppStartMovie>&)> callback;
    double delay = 0;  // ms

    // Shows the last frame; calls back after `delaySeconds` (at once for 0).
    void run(std::function<void(const std::shared_ptr<AppStartMovie>&)> cb, double delaySeconds = 0);
    void autoSize(float w, float h);
    // The white backdrop over the whole display root, once the movie is on it (and after a resize).
    void fitBackdrop();
    void destory() override;

private:
    void finish();
    std::shared_ptr<rt::Shape> backdrop_;
    rt::TimerScope timers_;
};

}  // namespace shell
