#pragma once
#include "runtime/Geometry.h"

namespace zoomra {

// One lane, in scene coordinates: cars set out at startPoint and score near endPoint.
struct Line {
    int id = 0;
    rt::Point startPoint;
    rt::Point endPoint;
};

}  // namespace zoomra
