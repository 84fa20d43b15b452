#pragma once
#include "rank/records/SMsg.h"

namespace rank {

// One row of a board; also the answer of a score upload.
class SRank : public SMsg {
public:
    std::string playerId;
    bool isBreaking = false;
    int rank = 0;  // 1 = best
    std::string playerName;
    int topScore = 0;

protected:
    bool assign(const std::string& name, const nlohmann::json& value) override;
};

}  // namespace rank
