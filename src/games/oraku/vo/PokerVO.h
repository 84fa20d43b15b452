#pragma once
#include <memory>

#include "gamebase/event/GameEvent.h"
#include "runtime/Log.h"

namespace oraku {

class Poker;

// The payload of the card events: the card that sent it.
struct PokerVO {
    std::shared_ptr<Poker> poker;

    // The card an event carries; a payload of another type is logged and gives none.
    static std::shared_ptr<Poker> of(const gamebase::GameEvent& e) {
        if (auto* vo = std::any_cast<PokerVO>(&e.data)) return vo->poker;
        rt::Log::print(std::string("oraku: event ") + e.type + " carries no PokerVO");
        return nullptr;
    }
};

}  // namespace oraku
