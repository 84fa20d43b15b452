#pragma once
#include "games/clawbee/parts/Fish.h"

namespace clawbee {

// A piece of rubbish (skin clawbee.rubbishN): swims like a fish, heavy, and costs points.
class Rubbish : public Fish {
public:
    static constexpr int KINDS = 3;
    static constexpr int SCORE = -100;
    static constexpr int WEIGHT = 7;
    explicit Rubbish(int kind);
};

}  // namespace clawbee
