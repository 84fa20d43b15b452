#include "runtime/backend/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace rt {

WindowFit::Size WindowFit::within(Size wanted, Size usable, Frame frame) {
    if (wanted.width <= 0 || wanted.height <= 0 || usable.width <= 0 || usable.height <= 0) return wanted;
    const int roomW = usable.width - std::max(0, frame.left) - std::max(0, frame.right);
    const int roomH = usable.height - std::max(0, frame.top) - std::max(0, frame.bottom);
    double scale = std::min({1.0, double(roomW) / wanted.width, double(roomH) / wanted.height});
    // A room smaller than the smallest window still gets a usable window of the right shape.
    const double shorter = std::min(wanted.width, wanted.height);
    if (shorter * scale < MIN_SIDE) scale = std::min(1.0, MIN_SIDE / shorter);
    if (scale >= 1.0) return wanted;
    // Rounded down, so the result never spills over the room by a rounding pixel.
    return {std::max(1, int(std::floor(wanted.width * scale + 1e-9))), std::max(1, int(std::floor(wanted.height * scale + 1e-9)))};
}

}  // namespace rt
