/*
 * Keeps a pixel grid whose single-pixel and rectangle writes are clipped to its edges. A write
 * that lands raises the version number, by which a reader can notice the change, while one wholly
 * outside leaves it alone. Drawing display objects is left to the compositor.
 */
#include "runtime/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "runtime/Compositor.h"

namespace rt {

// Negative sizes become 0. The class declares w_ and h_ before px_, so both are set when the pixel
// count is computed.
BitmapData::BitmapData(int width, int height, std::uint32_t fill)
    : w_(std::max(0, width)), h_(std::max(0, height)), px_(static_cast<size_t>(w_) * h_, fill) {}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
    return px_[static_cast<size_t>(y) * w_ + x];
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * w_ + x] = argb;
    touch();
}

void BitmapData::fillRect(const Rect& r, std::uint32_t argb) {
    // Pixel edges round down, as a pixel belongs to the rectangle when its top-left corner does.
    int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    // Right and bottom edges are exclusive: x 1.5 with width 2 fills columns 1 and 2.
    int x1 = std::min(w_, static_cast<int>(std::floor(r.x + r.width)));
    int y1 = std::min(h_, static_cast<int>(std::floor(r.y + r.height)));
    if (x0 >= x1 || y0 >= y1) return;
    for (int y = y0; y < y1; ++y) std::fill_n(px_.begin() + static_cast<size_t>(y) * w_ + x0, x1 - x0, argb);
    touch();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& matrix) {
    Compositor::drawToBitmap(*this, source, matrix);  // it marks the pixels changed
}

}  // namespace rt
