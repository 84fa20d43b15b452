#pragma once
#include <string>

#include "runtime/Payload.h"
#include "contract/ZavGameEvent.h"

namespace contract {

// SAVE_DATA: the game's text to store for it, and what to call once it is stored.
struct SaveDataEventVO : rt::Payload<SaveDataEventVO> {
    static constexpr const char* NAME = "SaveDataEventVO";
    static constexpr const char* EVENT = ZavGameEvent::SAVE_DATA;
    std::string text;
    ZavGameEvent::SaveCallback done;
};

}  // namespace contract
