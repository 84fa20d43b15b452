#pragma once
#include <functional>
#include <vector>

namespace rt {

// Runs the app's frames until it asks to quit. On the desktop the call returns then. In the browser
// nothing may block: the call returns at once and the page's animation frames step the app, 24 a
// second; `atEnd` runs after the last frame either way, so whatever the loop uses must be owned by
// it, never by the caller's stack.
class FrameLoop {
public:
    static void run(std::function<void()> step, std::function<bool()> quit, std::function<void()> atEnd);
    // Wall milliseconds of the last steps the browser's loop ran (at most 240, oldest first); empty
    // on the desktop. The page's bench reads them.
    static const std::vector<double>& recentStepMs();
};

}  // namespace rt
