/*
 * Wraps a type and its data in a RankEvent and dispatches it.
 */
#include "rank/event/RankEventDispatcher.h"

#include "rank/event/RankEvent.h"

namespace rank {

void RankEventDispatcher::send(const std::string& type, std::any data) {
    RankEvent e(type, std::move(data));
    dispatchEvent(e);
}

}  // namespace rank
