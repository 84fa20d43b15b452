/*
 * Passes each call on to rt::Shape, swapping the last two arguments: alpha precedes colour here
 * but follows it there.
 */
#include "shell/kest/myTools/DrawShape.h"

#include "runtime/Shape.h"

namespace shell {

void DrawShape::drawRectangle(rt::Shape& t, float x, float y, float w, float h, float alpha, std::uint32_t color) {
    t.fillRect(x, y, w, h, color, alpha);
}

void DrawShape::drawCircle(rt::Shape& t, float x, float y, float r, float alpha, std::uint32_t color) {
    t.fillCircle(x, y, r, color, alpha);
}

}  // namespace shell
