#pragma once
#include "rank/records/SMsg.h"

namespace rank {

// Answer of a cloud load.
class SLoad : public SMsg {
public:
    std::string value1;
    std::string value2;
    std::string value3;

protected:
    bool assign(const std::string& name, const nlohmann::json& value) override;
};

}  // namespace rank
