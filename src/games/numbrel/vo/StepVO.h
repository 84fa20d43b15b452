#pragma once
#include "games/numbrel/vo/Fraction.h"
#include "runtime/Geometry.h"

namespace numbrel {

// One bottle of a saved table state: its skin, its exact value and its home.
struct StepVO {
    int bottleID = 0;
    Fraction bottleCount;
    rt::Point bottlePosition;
};

}  // namespace numbrel
