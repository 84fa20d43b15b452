#pragma once
#include <any>
#include <functional>
#include <optional>

#include "gamebase/utils/construct.h"
#include "runtime/Geometry.h"

namespace gamebase {

struct ShowBoxVO {
    UIClass boxName;
    std::optional<rt::Point> position;  // the centre when absent
    bool useTween = true;
    std::any data;
    std::function<void()> callBack;  // once the box is shown
};

}  // namespace gamebase
