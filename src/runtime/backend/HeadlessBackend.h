#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "runtime/backend/Backend.h"

namespace rt {

// No window: input comes from a script (queued, applied at the start of the next frame, like a
// device's events), the clock is virtual, and nothing is drawn unless a screenshot asks.
class HeadlessBackend : public Backend {
public:
    struct Input {
        enum Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Text, Paste, Compose, FocusOut, FocusIn } kind = PointerMove;
        float x = 0, y = 0;
        int keyCode = 0;  // Compose: the IME cursor in the composing text (-1: its end)
        int mods = 0;     // keys: KeyboardEvent::SHIFT | COMMAND | ALT
        std::string text;  // key name, or typed, pasted or composing text
    };
    void push(Input in) { queue_.push_back(std::move(in)); }
    bool pending() const { return !queue_.empty(); }

    void pollInput(Runtime& rt) override;
    void present(Runtime& rt) override;
    bool realTime() const override { return false; }

    // Draws every frame with the runtime's compositor (as a window would), timing each draw, so a
    // headless script can measure drawing.
    bool drawEveryFrame = false;
    const std::vector<double>& frameMs() const { return frameMs_; }  // drawing only
    const std::vector<double>& wholeFrameMs() const { return wholeMs_; }  // input, logic and drawing
    // Frames drawn, draw calls, pixels, rasterisations inside frames, skipped draws and draw-time
    // percentiles, one line each.
    std::string statsReport(Runtime& rt) const;
    // Frames timed from now on are also reported on their own (script verb `frames mark`).
    void markFrames();

private:
    std::deque<Input> queue_;
    std::vector<double> frameMs_, wholeMs_;
    std::uint64_t lastEnd_ = 0;
    bool marked_ = false;
    std::size_t markWhole_ = 0;                   // index into wholeMs_ at the mark
    std::uint64_t largestSinceMark_ = 0;          // pixels of the largest rasterisation since the mark
};

}  // namespace rt
