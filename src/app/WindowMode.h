#pragma once
#include <optional>

namespace rt { class WindowBackend; }

// The desktop window's mode: full screen unless the player chose a window. The mode the window last
// had is kept in the player's settings (F11 and the command line alike), and the next start opens
// in it; a command-line choice wins for its own start.
class WindowMode {
public:
    // Whether to open full screen: the command line's choice, else the remembered mode, else yes.
    static bool choose(std::optional<bool> commandLine);
    // Remembers the window's mode now and after every switch.
    static void follow(rt::WindowBackend& window);
};
