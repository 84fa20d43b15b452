#pragma once
#include <cstdint>

#include "runtime/Shape.h"

namespace gamebase {

// Filled shapes added to a shape's drawing (dim rectangles, hit areas).
class DrawShape {
public:
    static void drawRectangle(rt::Shape& target, float x = 0, float y = 0, float width = 100, float height = 0,
                              float alpha = 1, std::uint32_t color = 0);
    static void drawCircle(rt::Shape& target, float x = 0, float y = 0, float radius = 100, float alpha = 1,
                           std::uint32_t color = 0);
};

}  // namespace gamebase
