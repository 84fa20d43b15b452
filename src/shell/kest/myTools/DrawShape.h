#pragma once
#include "core/DrawShapeOf.h"

namespace shell {

// Filled shapes added to a target's drawing; a rectangle defaults to 100 x 100.
using DrawShape = core::DrawShapeOf<100>;

}  // namespace shell
