/*
 * Fills the three text values of a load answer once SMsg has declined the member.
 */
#include "rank/records/SLoad.h"

#include "rank/records/RecordFields.h"

namespace rank {

bool SLoad::assign(const std::string& name, const nlohmann::json& v) {
    if (SMsg::assign(name, v)) return true;
    // An object or array leaves the field as it was.
    if (v.is_structured()) return false;
    if (name == "value1")
        value1 = RecordFields::toText(v);
    else if (name == "value2")
        value2 = RecordFields::toText(v);
    else if (name == "value3")
        value3 = RecordFields::toText(v);
    else
        return false;
    return true;
}

}  // namespace rank
