#pragma once
#include <functional>

namespace gamebase {

struct ReadyStartVO {
    std::function<void()> callback;  // when the countdown ends
};

}  // namespace gamebase
