#pragma once
#include <optional>
#include <vector>

#include "runtime/Geometry.h"

namespace gamebase {

struct ShowLoadingVO {
    std::optional<std::vector<double>> data;  // [bytes loaded, bytes total]
    std::optional<rt::Point> position;
};

}  // namespace gamebase
