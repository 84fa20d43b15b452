#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace rank {

class RankManager;

// One call that waits for a login: the manager operation and a copy of its arguments.
struct Queue {
    std::string name;  // the operation's name (logs, tests)
    std::function<void(RankManager&, const nlohmann::json& param)> fun;
    nlohmann::json param = nlohmann::json::array();
};

}  // namespace rank
