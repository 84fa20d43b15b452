/*
 * Fills one board row: SMsg gets the first try at each member, then the row's own fields are
 * matched by name.
 */
#include "rank/records/SRank.h"

#include "rank/records/RecordFields.h"

namespace rank {

bool SRank::assign(const std::string& name, const nlohmann::json& v) {
    if (SMsg::assign(name, v)) return true;
    if (v.is_structured()) return false;
    // isBreaking goes through toFlag(), so true, 1 and "1" all set it.
    if (name == "playerId")
        playerId = RecordFields::toText(v);
    else if (name == "isBreaking")
        isBreaking = RecordFields::toFlag(v);
    else if (name == "rank")
        rank = RecordFields::toInt(v);
    else if (name == "playerName")
        playerName = RecordFields::toText(v);
    else if (name == "topScore")
        topScore = RecordFields::toInt(v);
    else
        return false;
    return true;
}

}  // namespace rank
