/*
 * Takes the achievement list answer: SMsg handles state and type, and each array row fills a
 * record of its own.
 */
#include "rank/records/SAchievements.h"

#include "rank/records/RecordFields.h"

namespace rank {

bool SAchievements::assign(const std::string& name, const nlohmann::json& v) {
    if (SMsg::assign(name, v)) return true;
    if (name == "achievements") {
        if (!v.is_array()) return false;
        achievements.clear();
        for (const auto& row : v) {
            SAchievement a;
            // A row that is not an object still yields a default record.
            a.fill(row);
            achievements.push_back(std::move(a));
        }
    } else if (name == "len" && !v.is_structured()) {
        len = RecordFields::toInt(v);
    } else {
        return false;
    }
    return true;
}

}  // namespace rank
