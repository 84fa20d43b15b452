#pragma once
#include <any>
#include <string>

#include "runtime/Event.h"

namespace rank {

// An event of the leaderboard client's own bus: a type and one data value.
class RankEvent : public rt::Event {
public:
    explicit RankEvent(std::string eventType, std::any payload = {}) : rt::Event(std::move(eventType)), data(std::move(payload)) {}
    std::any data;

    static constexpr const char* GET_RANKS_RESULT = "get_ranks_result";        // RanksResultVO
    static constexpr const char* GET_MY_RANKS_RESULT = "get_my_ranks_result";  // RanksResultVO
    static constexpr const char* CLICK_BOARD_NAME_ITEM = "click_board_name_item";  // BoardVO
    static constexpr const char* OPEN_TOUCH = "open_touch";
    static constexpr const char* CLOSE_TOUCH = "close_touch";
};

}  // namespace rank
