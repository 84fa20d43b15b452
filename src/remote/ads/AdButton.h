#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/Clip.h"

namespace remote {

// A three-frame art button of the house ads: frame 1 up, 2 while pressed, `onTap` on release over it.
class AdButton {
public:
    AdButton(const std::string& symbol, std::function<void()> onTap);
    ~AdButton();
    AdButton(const AdButton&) = delete;
    AdButton& operator=(const AdButton&) = delete;
    const std::shared_ptr<rt::Clip>& clip() const { return clip_; }

private:
    std::shared_ptr<rt::Clip> clip_;
    std::function<void()> onTap_;
};

}  // namespace remote
