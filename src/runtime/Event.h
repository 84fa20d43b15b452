#pragma once
#include <string>

namespace rt {

class EventDispatcher;

enum class EventPhase { None, Capturing, AtTarget, Bubbling };

// A display-tree event. Listeners receive it by reference; subclasses add payload.
class Event {
public:
    explicit Event(std::string eventType, bool bubbling = false, bool canCancel = false)
        : type(std::move(eventType)), bubbles(bubbling), cancelable(canCancel) {}
    virtual ~Event() = default;

    std::string type;
    bool bubbles;
    bool cancelable;
    EventPhase eventPhase = EventPhase::None;
    EventDispatcher* target = nullptr;         // valid only during dispatch
    EventDispatcher* currentTarget = nullptr;  // valid only during dispatch

    void stopPropagation() { propagationStopped_ = true; }
    void stopImmediatePropagation() { propagationStopped_ = immediateStopped_ = true; }
    void preventDefault() { if (cancelable) defaultPrevented_ = true; }
    bool isPropagationStopped() const { return propagationStopped_; }
    bool isImmediatePropagationStopped() const { return immediateStopped_; }
    bool isDefaultPrevented() const { return defaultPrevented_; }

    static constexpr const char* ENTER_FRAME = "enterFrame";  // broadcast to every listener, on stage or not
    static constexpr const char* ADDED = "added";              // bubbles
    static constexpr const char* REMOVED = "removed";          // bubbles
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* CHANGE = "change";            // TextField input changed
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ACTIVATE = "activate";        // sent on the stage
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* EXITING = "exiting";          // cancelable
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* FOCUS_IN = "focusIn";
    static constexpr const char* FOCUS_OUT = "focusOut";

private:
    bool propagationStopped_ = false;
    bool immediateStopped_ = false;
    bool defaultPrevented_ = false;
};

}  // namespace rt
