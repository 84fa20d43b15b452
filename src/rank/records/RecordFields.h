#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace rank {

// Loose conversions of answer members to record field types: servers send numbers as text and
// flags as 0/1 at times, and a malformed member must give a neutral value, never an exception.
class RecordFields {
public:
    static int toInt(const nlohmann::json& v);          // numbers truncated; numeric text parsed; else 0
    static double toNumber(const nlohmann::json& v);    // like toInt without truncation; NaN gives 0
    static std::string toText(const nlohmann::json& v); // text as is; numbers and flags spelled out; null ""
    static bool toFlag(const nlohmann::json& v);        // true, non-zero, or text other than "", "0", "false"
};

}  // namespace rank
