#pragma once
#include <vector>

#include "rank/records/SRank.h"

namespace rank {

// The data of "get_ranks_result" and "get_my_ranks_result": the player's own entry, the rows sorted
// by rank and the board they belong to.
struct RanksResultVO {
    SRank myRank;
    std::vector<SRank> ranks;
    int boardID = 0;
};

}  // namespace rank
