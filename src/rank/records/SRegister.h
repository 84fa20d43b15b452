#pragma once
#include "rank/records/SMsg.h"

namespace rank {

// Answer of register and login.
class SRegister : public SMsg {
public:
    std::string Kid;  // the login key
    std::string playerId;
    std::string playerName;

protected:
    bool assign(const std::string& name, const nlohmann::json& value) override;
};

}  // namespace rank
