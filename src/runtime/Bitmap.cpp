#include "runtime/Bitmap.h"

namespace rt {

Rect Bitmap::localBounds() const {
    if (!bitmapData) return {};
    return {0, 0, static_cast<float>(bitmapData->width()), static_cast<float>(bitmapData->height())};
}

bool Bitmap::hitLocal(float lx, float ly) const {
    if (!bitmapData || lx < 0 || ly < 0) return false;
    int px = static_cast<int>(lx), py = static_cast<int>(ly);
    if (px >= bitmapData->width() || py >= bitmapData->height()) return false;
    // Read the pixel store directly: the pixel accessors belong to the image family.
    auto& px32 = bitmapData->pixels();
    std::size_t i = static_cast<std::size_t>(py) * static_cast<std::size_t>(bitmapData->width()) + px;
    return i < px32.size() && (px32[i] >> 24) != 0;
}

}  // namespace rt
