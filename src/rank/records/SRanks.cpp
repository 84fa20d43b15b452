/*
 * Takes a rank-list answer, passing each row and the player's own entry to SRank's fill().
 */
#include "rank/records/SRanks.h"

#include "rank/records/RecordFields.h"

namespace rank {

bool SRanks::assign(const std::string& name, const nlohmann::json& v) {
    if (SMsg::assign(name, v)) return true;
    if (name == "ranks") {
        if (!v.is_array()) return false;
        ranks.clear();
        for (const auto& row : v) {
            SRank r;
            r.fill(row);
            ranks.push_back(std::move(r));
        }
    } else if (name == "myRank") {
        if (!v.is_object() || v.empty()) return false;
        // Starts from a blank record because fill() touches only the members present; values from
        // an earlier fill would linger otherwise.
        myRank = SRank();
        myRank.fill(v);
    } else if (name == "len" && !v.is_structured()) {
        len = RecordFields::toInt(v);
    } else {
        return false;
    }
    return true;
}

}  // namespace rank
