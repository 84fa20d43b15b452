/*
 * Picks random points within a rectangle and prints it.
 */
#include "gamebase/data/Bounds.h"

#include <sstream>

#include "gamebase/utils/MyMaths.h"

namespace gamebase {

rt::Point Bounds::randomPosition(bool isInt) const {
    // Drawn in separate statements, so x always takes its random value before y.
    double x = MyMaths::getRandom(bLeft, bRight, isInt);
    double y = MyMaths::getRandom(bUp, bDown, isInt);
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::string Bounds::toString() const {
    std::ostringstream o;
    // Sides 10, 30, 5, 25 print as (x=10, y=5, w=20, h=20).
    o << "(x=" << bLeft << ", y=" << bUp << ", w=" << width() << ", h=" << height() << ")";
    return o.str();
}

}  // namespace gamebase
