#pragma once
#include "runtime/Event.h"

namespace rt {

// Key events go to the stage (and bubble from the focused object when there is one).
// Back and menu keep the device codes the app expects; other keys carry SDL keycodes. mods: the
// modifier keys held (SHIFT, COMMAND: Ctrl, or Cmd on a Mac, ALT).
class KeyboardEvent : public Event {
public:
    KeyboardEvent(std::string eventType, int code, std::string name = {}, int modifiers = 0)
        : Event(std::move(eventType), true, true), keyCode(code), keyName(std::move(name)), mods(modifiers) {}
    int keyCode;
    std::string keyName;
    int mods;
    bool shiftKey() const { return (mods & SHIFT) != 0; }
    bool commandKey() const { return (mods & COMMAND) != 0; }

    static constexpr int SHIFT = 1, COMMAND = 2, ALT = 4;

    static constexpr const char* KEY_DOWN = "keyDown";
    static constexpr const char* KEY_UP = "keyUp";
    static constexpr int BACK = 16777238;  // 0x1000016
    static constexpr int MENU = 16777234;  // 0x1000012
};

// Typed text reaching the focused input field.
class TextInputEvent : public Event {
public:
    explicit TextInputEvent(std::string typed) : Event(TEXT_INPUT, true, true), text(std::move(typed)) {}
    std::string text;
    static constexpr const char* TEXT_INPUT = "textInput";
};

// Orientation changing (cancelable) and changed. Names: "default", "upsideDown", "rotatedLeft",
// "rotatedRight", "unknown".
class OrientationEvent : public Event {
public:
    OrientationEvent(std::string eventType, std::string before, std::string after)
        : Event(std::move(eventType), false, true), beforeOrientation(std::move(before)), afterOrientation(std::move(after)) {}
    std::string beforeOrientation;
    std::string afterOrientation;
    static constexpr const char* ORIENTATION_CHANGING = "orientationChanging";
    static constexpr const char* ORIENTATION_CHANGE = "orientationChange";
};

}  // namespace rt
