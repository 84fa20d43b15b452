#pragma once
#include <memory>

#include "gamebase/event/GameEvent.h"
#include "runtime/Payload.h"

namespace oraku {

class Poker;

// SELECT_POKER and CHECK_POKER: the card that sent it.
struct PokerVO : rt::Payload<PokerVO> {
    static constexpr const char* NAME = "PokerVO";
    static constexpr const char* EVENT = "oraku card event";
    std::shared_ptr<Poker> poker;

    // The card an event carries; a payload of another type is logged and gives none.
    static std::shared_ptr<Poker> of(const gamebase::GameEvent& e) {
        auto* vo = read(e.data);
        return vo ? vo->poker : nullptr;
    }
};

}  // namespace oraku
