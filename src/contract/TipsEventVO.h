#pragma once
#include <string>

#include "runtime/Payload.h"
#include "contract/ZavGameEvent.h"

namespace contract {

// SHOW_TIPS: the text of the floating tip the host shows.
struct TipsEventVO : rt::Payload<TipsEventVO> {
    static constexpr const char* NAME = "TipsEventVO";
    static constexpr const char* EVENT = ZavGameEvent::SHOW_TIPS;
    std::string text;
};

}  // namespace contract
