/*
 * Forwards to the shape's fill calls; alpha comes before color here but after it there, so the two
 * arguments swap places.
 */
#include "gamebase/utils/DrawShape.h"

namespace gamebase {

void DrawShape::drawRectangle(rt::Shape& target, float x, float y, float width, float height, float alpha,
                              std::uint32_t color) {
    target.fillRect(x, y, width, height, color, alpha);
}

void DrawShape::drawCircle(rt::Shape& target, float x, float y, float radius, float alpha, std::uint32_t color) {
    target.fillCircle(x, y, radius, color, alpha);
}

}  // namespace gamebase
