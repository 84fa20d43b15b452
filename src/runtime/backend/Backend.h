#pragma once

namespace rt {

class Runtime;
class Compositor;

// Where input comes from and frames go to: a window, or nothing (headless).
class Backend {
public:
    virtual ~Backend() = default;
    virtual void pollInput(Runtime& rt) = 0;  // feeds the stage's input entry points
    virtual void present(Runtime& rt) = 0;    // draws the stage, when there is something to draw on
    virtual bool realTime() const = 0;        // the window follows the wall clock; headless does not
    virtual Compositor* drawing() { return nullptr; }  // the compositor it draws frames with, if any
};

}  // namespace rt
