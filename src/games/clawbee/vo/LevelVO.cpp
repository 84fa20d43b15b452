/*
 * Lists running totals: after 1000, level two needs 1200 more.
 */
#include "games/clawbee/vo/LevelVO.h"

namespace clawbee {

std::vector<LevelVO> LevelVO::createList() { return {{1000}, {2200}, {3500}, {4900}, {6400}}; }

}  // namespace clawbee
