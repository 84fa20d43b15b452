#pragma once
#include <cstdint>

#include "runtime/Shape.h"

namespace core {

// The one body of the shell's and the framework's DrawShape: filled shapes added to a shape's
// drawing. The two differ only in a rectangle's default height (the shell's 100, the
// framework's 0), so each names this with its own.
template <int DefaultHeight>
class DrawShapeOf {
public:
    static void drawRectangle(rt::Shape& target, float x = 0, float y = 0, float width = 100,
                              float height = DefaultHeight, float alpha = 1, std::uint32_t color = 0x000000) {
        target.fillRect(x, y, width, height, color, alpha);
    }
    static void drawCircle(rt::Shape& target, float x = 0, float y = 0, float radius = 100, float alpha = 1,
                           std::uint32_t color = 0x000000) {
        target.fillCircle(x, y, radius, color, alpha);
    }
};

}  // namespace core
