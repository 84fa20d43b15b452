/*
 * Carries a timer's two notifications as one event class told apart by type string, with an
 * untyped datum for the listener.
 */
#pragma once
#include <any>
#include <string>

#include "runtime/Event.h"

namespace rank {

class BaseTimerEvent : public rt::Event {
public:
    static constexpr const char* TIMER_EVENT_ENTER_FRAME = "timerEvent_enterFrame";  // one period passed
    static constexpr const char* TIMER_EVENT_COMPLETE = "timerEvent_complete";        // repeat count reached

    BaseTimerEvent(std::string eventType, std::any datum);
    std::any exData;
};

}  // namespace rank
