#pragma once
#include <any>
#include <optional>
#include <string>

#include "runtime/Geometry.h"

namespace shell {

// A box request. No point means the centre of the design area.
struct ShowBoxEventVO {
    std::string boxClass;
    std::any data;
    std::optional<rt::Point> point;
    bool black = true;
};

}  // namespace shell
