/*
 * Formats a grid cell as text, row first: (row=6, col=40).
 */
#include "shell/display/ui/map/MapVO.h"

namespace shell {

std::string MapVO::toString() const {
    return "(row=" + std::to_string(row) + ", col=" + std::to_string(col) + ")";
}

}  // namespace shell
