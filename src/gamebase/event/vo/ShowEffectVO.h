/*
 * The request data for an effect or a fly effect; the fly path reads everything but `type`.
 */
#pragma once
#include <any>
#include <functional>
#include <optional>

#include "gamebase/utils/construct.h"
#include "runtime/Geometry.h"

namespace gamebase {

struct ShowEffectVO {
    UIClass effectName;
    std::optional<rt::Point> position;
    std::any data;
    int type = 1;  // the effect's motion
    std::function<void()> callBack;
};

}  // namespace gamebase
