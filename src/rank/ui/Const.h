#pragma once

namespace rank {

// The square every leaderboard box, loading indicator and tip is drawn for.
struct Const {
    static constexpr int UI_WIDTH = 640;
    static constexpr int UI_HEIGHT = 640;
};

}  // namespace rank
