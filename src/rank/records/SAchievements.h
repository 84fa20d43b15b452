#pragma once
#include <vector>

#include "rank/records/SAchievement.h"

namespace rank {

// Answer of the achievement list request.
class SAchievements : public SMsg {
public:
    int len = 0;
    std::vector<SAchievement> achievements;

protected:
    bool assign(const std::string& name, const nlohmann::json& value) override;
};

}  // namespace rank
