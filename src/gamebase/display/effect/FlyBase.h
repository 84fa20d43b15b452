#pragma once
#include <functional>
#include <optional>

#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

// Grows in (0.5 s) at a position, then rises by upY while fading out (2 s); then back to its
// pool and the callback.
class FlyBase : public UIGameBase {
public:
    using UIGameBase::UIGameBase;
    void run(std::optional<rt::Point> position = {}, float upY = 100, std::function<void()> callBack = {});
    void dispose() override;
    void destory() override;

protected:
    void created() override;
    void finish();
    std::function<void()> callBack_;
    bool pooled_ = false;
};

}  // namespace gamebase
