/*
 * Walks an answer object and offers each member to the virtual assign(), so derived records fill
 * their own fields through the same loop.
 */
#include "rank/records/SMsg.h"

#include "rank/records/RecordFields.h"

namespace rank {

void SMsg::fill(const nlohmann::json& answer) {
    // Any other answer, null included, changes nothing.
    if (!answer.is_object()) return;
    for (const auto& [name, value] : answer.items()) assign(name, value);
}

bool SMsg::assign(const std::string& name, const nlohmann::json& v) {
    if (v.is_structured()) return false;
    if (name == "state")
        state = RecordFields::toInt(v);
    else if (name == "type")
        type = RecordFields::toInt(v);
    else
        return false;
    return true;
}

}  // namespace rank
