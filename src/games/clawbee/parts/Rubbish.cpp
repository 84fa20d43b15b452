#include "games/clawbee/parts/Rubbish.h"

#include <string>

namespace clawbee {

Rubbish::Rubbish(int id) : Fish("clawbee.rubbish" + std::to_string(id), id, SCORE, WEIGHT, false) {}

}  // namespace clawbee
