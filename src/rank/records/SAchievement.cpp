/*
 * Routes each member of an achievement answer to the field of that name, after SMsg has had the
 * first try for state and type. RecordFields converts the scalars, so a null resets a field to 0
 * or empty text.
 */
#include "rank/records/SAchievement.h"

#include "rank/records/RecordFields.h"

namespace rank {

bool SAchievement::assign(const std::string& member, const nlohmann::json& v) {
    if (SMsg::assign(member, v)) return true;
    // Refusing objects and arrays keeps the field's old value instead of storing 0 or dumped JSON.
    if (v.is_structured()) return false;
    if (member == "name")
        name = RecordFields::toText(v);
    else if (member == "maxPoint")
        maxPoint = RecordFields::toInt(v);
    else if (member == "point")
        point = RecordFields::toInt(v);
    else if (member == "aid")
        aid = RecordFields::toInt(v);
    else if (member == "complete")
        complete = RecordFields::toInt(v);
    else if (member == "score")
        score = RecordFields::toInt(v);
    else if (member == "aType")
        aType = RecordFields::toInt(v);
    else if (member == "achievementExData")
        achievementExData = RecordFields::toText(v);
    else if (member == "value")
        value = RecordFields::toText(v);
    else
        return false;
    return true;
}

}  // namespace rank
