#pragma once
#include <functional>

#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// Grows in (0.5 s) at start, then travels to end (0.5 s), fully opaque; then back to its pool and
// the callback.
class FlyBase2 : public UIGameBase {
public:
    using UIGameBase::UIGameBase;
    void run(rt::Point start, rt::Point end, std::function<void()> callBack = {});
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void finish();
    std::function<void()> callBack_;
    bool pooled_ = false;
};

}  // namespace gamebase
