#pragma once
#include <string>

#include "runtime/Geometry.h"

namespace gamebase {

// A rectangle by its four sides (y grows downwards). Games mark play areas with it.
class Bounds {
public:
    Bounds() = default;
    Bounds(double left, double right, double up, double down)
        : bLeft(left), bRight(right), bUp(up), bDown(down) {}

    double bLeft = 0, bRight = 0, bUp = 0, bDown = 0;

    double width() const { return bRight - bLeft; }
    double height() const { return bDown - bUp; }
    double centerX() const { return (bLeft + bRight) / 2; }
    double centerY() const { return (bUp + bDown) / 2; }
    rt::Point centerPoint() const { return {static_cast<float>(centerX()), static_cast<float>(centerY())}; }
    // Strictly inside: the border itself is outside.
    bool insideX(double x) const { return bLeft < x && x < bRight; }
    bool insideY(double y) const { return bUp < y && y < bDown; }
    bool inside(rt::Point p) const { return insideX(p.x) && insideY(p.y); }
    rt::Point randomPosition(bool isInt = true) const;
    std::string toString() const;  // "(x=.., y=.., w=.., h=..)"
};

}  // namespace gamebase
