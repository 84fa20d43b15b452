#pragma once
#include "runtime/Payload.h"
#include "contract/ZavGameEvent.h"

namespace contract {

// SHOW_SHARE_BUTTON: the round's score; -1 is a won game without a score. Also the outcome and, for a
// game of levels, the level reached (0: a game without levels), which the progress record keeps.
struct ShareButtonEventVO : rt::Payload<ShareButtonEventVO> {
    static constexpr const char* NAME = "ShareButtonEventVO";
    static constexpr const char* EVENT = ZavGameEvent::SHOW_SHARE_BUTTON;
    int score = -1;
    bool won = false;
    int level = 0;
};

}  // namespace contract
