#pragma once

namespace shell {

// The shell's own screens, bound to the screen manager by name: the map (on the skin of the
// current device kind) and the game host. The app binds them at start, as it registers its games;
// a test that wants the real screens calls the same, then may rebind one to a stand-in.
class ShellScreens {
public:
    static void bindAll();
};

}  // namespace shell
