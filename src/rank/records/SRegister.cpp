/*
 * Fills the key and the player texts of a register or login answer, leaving state and type to
 * SMsg.
 */
#include "rank/records/SRegister.h"

#include "rank/records/RecordFields.h"

namespace rank {

bool SRegister::assign(const std::string& name, const nlohmann::json& v) {
    if (SMsg::assign(name, v)) return true;
    if (v.is_structured()) return false;
    // Names match by exact case, so "kid" would be ignored.
    if (name == "Kid")
        Kid = RecordFields::toText(v);
    else if (name == "playerId")
        playerId = RecordFields::toText(v);
    else if (name == "playerName")
        playerName = RecordFields::toText(v);
    else
        return false;
    return true;
}

}  // namespace rank
