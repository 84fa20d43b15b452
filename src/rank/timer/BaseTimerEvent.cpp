/*
 * Passes the event name to rt::Event and keeps the datum.
 */
#include "rank/timer/BaseTimerEvent.h"

namespace rank {

BaseTimerEvent::BaseTimerEvent(std::string type, std::any exData)
    : rt::Event(std::move(type)), exData(std::move(exData)) {}

}  // namespace rank
