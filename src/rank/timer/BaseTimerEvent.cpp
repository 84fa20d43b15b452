/*
 * Builds a timer's event, moving its type and datum in.
 */
#include "rank/timer/BaseTimerEvent.h"

namespace rank {

BaseTimerEvent::BaseTimerEvent(std::string eventType, std::any datum)
    : rt::Event(std::move(eventType)), exData(std::move(datum)) {}

}  // namespace rank
