#pragma once
#include "runtime/Payload.h"
#include "contract/ZavGameEvent.h"

namespace contract {

// READ_DATA: what to call with the game's stored text (nullopt when nothing is stored).
struct ReadDataEventVO : rt::Payload<ReadDataEventVO> {
    static constexpr const char* NAME = "ReadDataEventVO";
    static constexpr const char* EVENT = ZavGameEvent::READ_DATA;
    ZavGameEvent::ReadCallback answer;
};

}  // namespace contract
