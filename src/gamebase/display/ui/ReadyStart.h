#pragma once
#include <functional>

#include "gamebase/display/ui/UIGameBase.h"
#include "runtime/Tween.h"

namespace gamebase {

// The "3, 2, 1, go" countdown: grows in for 0.5 s, then plays its skin once; near the end it goes
// back to its pool and calls its callback. Taken from and returned to the pool by the box manager.
class ReadyStart : public UIGameBase {
public:
    ReadyStart() : UIGameBase("b_ready") {}
    void show(std::function<void()> callback = {});
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void update() override;

private:
    void startPlaying();
    std::function<void()> callback_;
    rt::TweenHandle scaleTween_;
    bool pooled_ = false;
};

}  // namespace gamebase
