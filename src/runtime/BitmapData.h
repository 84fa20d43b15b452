#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/Geometry.h"

namespace rt {

class DisplayObject;

// CPU pixels, 0xAARRGGBB, row-major.
class BitmapData {
public:
    BitmapData() = default;
    BitmapData(int width, int height, std::uint32_t fill = 0xffffffff);
    int width() const { return w_; }
    int height() const { return h_; }
    std::uint32_t getPixel32(int x, int y) const;  // 0 outside
    std::uint32_t getPixel(int x, int y) const { return getPixel32(x, y) & 0xffffff; }
    void setPixel32(int x, int y, std::uint32_t argb);
    void fillRect(const Rect& r, std::uint32_t argb);
    std::vector<std::uint32_t>& pixels() { return px_; }
    const std::vector<std::uint32_t>& pixels() const { return px_; }
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

    // Draws a subtree (with its own transform replaced by `matrix`) over these pixels, through the compositor.
    void draw(const DisplayObject& source, const Matrix& matrix = {});

private:
    int w_ = 0, h_ = 0;
    std::vector<std::uint32_t> px_;
    std::uint64_t version_ = 1;
};

}  // namespace rt
