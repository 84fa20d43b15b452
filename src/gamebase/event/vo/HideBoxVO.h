#pragma once
#include <functional>

namespace gamebase {

struct HideBoxVO {
    bool useTween = true;
    std::function<void()> callBack;  // after the box is hidden, before it is destroyed
};

}  // namespace gamebase
