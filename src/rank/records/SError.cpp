/*
 * Copies error, type and state out of an answer object and leaves dataEx alone, so a datum set
 * earlier survives.
 */
#include "rank/records/SError.h"

#include "rank/records/RecordFields.h"

namespace rank {

void SError::fill(const nlohmann::json& answer) {
    if (!answer.is_object()) return;
    for (const auto& [name, v] : answer.items()) {
        // Kept as raw JSON, whatever its shape.
        if (name == "error")
            error = v;
        else if (name == "type" && !v.is_structured())
            type = RecordFields::toInt(v);
        else if (name == "state" && !v.is_structured())
            state = RecordFields::toInt(v);
    }
}

}  // namespace rank
