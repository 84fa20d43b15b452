/*
 * Declares two stateless fill helpers; with the defaults they draw an opaque black rectangle of
 * 100 by 100 at the origin, or a circle of radius 100.
 */
#pragma once
#include <cstdint>

namespace rt { class Shape; }

namespace shell {

// Filled shapes added to a target's drawing.
class DrawShape {
public:
    static void drawRectangle(rt::Shape& target, float x = 0, float y = 0, float width = 100, float height = 100,
                              float alpha = 1, std::uint32_t color = 0x000000);
    static void drawCircle(rt::Shape& target, float x = 0, float y = 0, float radius = 100, float alpha = 1,
                           std::uint32_t color = 0x000000);
};

}  // namespace shell
