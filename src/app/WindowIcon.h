#pragma once

namespace rt {
class Runtime;
class WindowBackend;
}  // namespace rt

// The window's icon drawn from the app's own icon symbol (`app_icon`, the art the desktop entry's
// icon files are drawn from), so task bars show the robot even where no icon theme holds it.
class WindowIcon {
public:
    static constexpr int SIZE = 128;  // pixels a side; desktops scale it down for their bars
    // False (logged) when the symbol is missing or cannot be drawn; the window keeps no icon then.
    static bool apply(rt::Runtime& runtime, rt::WindowBackend& window);
};
