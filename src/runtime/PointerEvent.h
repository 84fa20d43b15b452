#pragma once
#include "runtime/Event.h"

namespace rt {

// One pointer (the first finger, or the mouse). Coordinates in stage pixels and in the
// current target's local space (filled per listener).
class PointerEvent : public Event {
public:
    PointerEvent(std::string eventType, float atX, float atY, bool bubbling = true)
        : Event(std::move(eventType), bubbling), stageX(atX), stageY(atY) {}
    float stageX;
    float stageY;
    float localX = 0;
    float localY = 0;

    static constexpr const char* MOUSE_DOWN = "mouseDown";
    static constexpr const char* MOUSE_UP = "mouseUp";
    static constexpr const char* CLICK = "click";              // press and release on the same object
    static constexpr const char* MOUSE_MOVE = "mouseMove";
    static constexpr const char* MOUSE_OVER = "mouseOver";
    static constexpr const char* MOUSE_OUT = "mouseOut";
    static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";  // on the pressed object
};

}  // namespace rt
