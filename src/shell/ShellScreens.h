#pragma once

namespace shell {

// The shell's own screens, bound to the screen manager by name: the map (on the skin of the
// current device kind), the game host and the play limit's rest screen. The app binds them at start, as it registers its games;
// a test that wants the real screens calls the same, then may rebind one to a stand-in.
class ShellScreens {
public:
    static void bindAll();
};

}  // namespace shell
