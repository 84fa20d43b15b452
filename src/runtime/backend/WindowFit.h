#pragma once

namespace rt {

// The size of a desktop window that must fit the screen's usable area (the screen less its panels)
// with its frame (title bar and borders): the size asked for when it fits, else the largest size of
// the same proportions that does. Never larger than asked; at least MIN_SIDE on its shorter side.
class WindowFit {
public:
    struct Size {
        int width = 0, height = 0;
        bool operator==(const Size&) const = default;
    };
    struct Frame {
        int top = 0, left = 0, bottom = 0, right = 0;
    };
    static constexpr int MIN_SIDE = 64;

    // An empty `usable` (unknown) keeps the size asked for.
    static Size within(Size wanted, Size usable, Frame frame);
    static Size within(Size wanted, Size usable) { return within(wanted, usable, Frame{}); }
};

}  // namespace rt
