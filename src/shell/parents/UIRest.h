#pragma once
#include <memory>

#include "runtime/Clock.h"
#include "shell/display/ui/UISubLevel.h"

namespace rt { class Shape; }

namespace shell {

class PillButton;

// The rest screen that stands where the map would once the day's play time is used up: the robot
// asleep under the moon, "明天再玩吧", and a small button for a grown-up to add time (through the
// grown-up check). It looks once a second whether the day has turned, and goes to the map then.
class UIRest : public UISubLevel {
public:
    UIRest();
    ~UIRest() override;
    std::string className() const override { return "UIRest"; }

    void show(int showType, std::function<void()> callBack) override;
    void hide() override;
    void destory() override;
    void fitBackdrop() override;

    std::shared_ptr<PillButton> more_btn;

private:
    void draw();
    rt::TimerScope timers_;
    rt::TimerHandle poll_;
};

}  // namespace shell
