#pragma once
#include <deque>
#include <string>

#include "runtime/backend/Backend.h"

namespace rt {

// No window: input comes from a script (queued, applied at the start of the next frame, like a
// device's events), the clock is virtual, and nothing is drawn unless a screenshot asks.
class HeadlessBackend : public Backend {
public:
    struct Input {
        enum Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text } kind = PointerMove;
        float x = 0, y = 0;
        int keyCode = 0;
        std::string text;  // key name, or typed text
    };
    void push(Input in) { queue_.push_back(std::move(in)); }
    bool pending() const { return !queue_.empty(); }

    void pollInput(Runtime& rt) override;
    void present(Runtime& rt) override {}
    bool realTime() const override { return false; }

private:
    std::deque<Input> queue_;
};

}  // namespace rt
