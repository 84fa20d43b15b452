#pragma once
#include <any>
#include <optional>
#include <string>

#include "runtime/Geometry.h"

namespace shell {

// A box request: the box class (its bound name). No point means the centre of the design area.
struct ShowBoxEventVO {
    explicit ShowBoxEventVO(std::string boxClass, std::any data = {}, std::optional<rt::Point> point = {},
                            bool black = true)
        : boxClass(std::move(boxClass)), data(std::move(data)), point(point), black(black) {}
    std::string boxClass;
    std::any data;
    std::optional<rt::Point> point;
    bool black = true;
};

}  // namespace shell
