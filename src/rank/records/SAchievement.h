#pragma once
#include "rank/records/SMsg.h"

namespace rank {

// One achievement; also the answer of an achievement update.
class SAchievement : public SMsg {
public:
    std::string name;
    int maxPoint = 0;
    int point = 0;
    int aid = 0;
    int complete = 0;
    int score = 0;
    int aType = 0;
    std::string achievementExData;
    std::string value;

protected:
    bool assign(const std::string& name, const nlohmann::json& value) override;
};

}  // namespace rank
