#pragma once
#include <vector>

#include "rank/records/SRank.h"

namespace rank {

// Answer of the two rank-list requests: the rows in the server's order and the player's own row.
class SRanks : public SMsg {
public:
    int len = 0;
    std::vector<SRank> ranks;
    SRank myRank;  // an empty record unless the answer carried a non-empty one

protected:
    bool assign(const std::string& name, const nlohmann::json& value) override;
};

}  // namespace rank
