/*
 * Clamps the id to 1 to 3, so 0 builds kind 1.
 */
#include "games/clawbee/parts/Rubbish.h"

#include <algorithm>
#include <string>

namespace clawbee {

Rubbish::Rubbish(int id)
    : Fish("clawbee.rubbish" + std::to_string(std::clamp(id, 1, KINDS)), std::clamp(id, 1, KINDS), SCORE, WEIGHT,
           false) {}

}  // namespace clawbee
