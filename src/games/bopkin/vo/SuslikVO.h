#pragma once
#include <memory>

#include "runtime/Payload.h"

namespace bopkin {

class Susliks;

// HIT_SUSLIKS and REQUEST_WORD: the mole that was hit or that asks for a character.
struct SuslikVO : rt::Payload<SuslikVO> {
    static constexpr const char* NAME = "SuslikVO";
    static constexpr const char* EVENT = "bopkin mole event";
    std::shared_ptr<Susliks> mole;
};

}  // namespace bopkin
