#pragma once
#include <any>
#include <optional>
#include <string>

#include "runtime/Geometry.h"

namespace shell {

// A box request: the box class (its bound name). No point means the centre of the design area.
struct ShowBoxEventVO {
    explicit ShowBoxEventVO(std::string cls, std::any payload = {}, std::optional<rt::Point> at = {},
                            bool dim = true)
        : boxClass(std::move(cls)), data(std::move(payload)), point(at), black(dim) {}
    std::string boxClass;
    std::any data;
    std::optional<rt::Point> point;
    bool black = true;
};

}  // namespace shell
