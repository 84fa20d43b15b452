#pragma once
#include "runtime/Shape.h"

namespace spread {

// A full-stage rectangle of black at alpha 0: invisible, it only keeps touches from what lies
// behind the promotion box.
class Black : public rt::Shape {
public:
    Black(int stageWidth, int stageHeight);
    std::string className() const override { return "Black"; }
};

}  // namespace spread
