/*
 * Builds rubbish as a non-fish swimmer; a kind of 5 is clamped to 3 and takes skin
 * clawbee.rubbish3.
 */
#include "games/clawbee/parts/Rubbish.h"

#include <algorithm>
#include <string>

namespace clawbee {

Rubbish::Rubbish(int kind)
    : Fish("clawbee.rubbish" + std::to_string(std::clamp(kind, 1, KINDS)), std::clamp(kind, 1, KINDS), SCORE, WEIGHT,
           false) {}

}  // namespace clawbee
