/*
 * Fills each level's pair count in playing order, easiest first.
 */
#include "games/shellop/vo/LevelVO.h"

namespace shellop {

std::vector<LevelVO> LevelVO::createList() { return {{2}, {3}, {4}, {5}, {6}}; }

}  // namespace shellop
