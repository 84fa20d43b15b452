#pragma once
#include <memory>

#include "core/Single.h"

namespace rt { class Stage; }

namespace rank {

// Switches touches of an optional second display root off while a box or a blocking loading
// indicator is up. Without a second root it does nothing.
class TouchManager : public core::Single<TouchManager> {
public:
    ~TouchManager();
    void init(const std::shared_ptr<rt::Stage>& gpuStage);
    bool touchesOn() const { return touchesOn_; }

private:
    bool hasInit_ = false;
    bool touchesOn_ = true;
    std::weak_ptr<rt::Stage> gpuStage_;
    void set(bool on);
};

}  // namespace rank
