#pragma once
#include "core/DrawShapeOf.h"

namespace gamebase {

// Filled shapes added to a shape's drawing (dim rectangles, hit areas); a rectangle's height
// defaults to 0.
using DrawShape = core::DrawShapeOf<0>;

}  // namespace gamebase
