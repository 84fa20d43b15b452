#pragma once
#include <string>
#include <vector>

#include "contract/IZavGame.h"

// The root class of every mini-game built into this program, registered with the shell's launcher.
// The shell knows games only by their class names; the build writes this registry's source from
// the kv_add_game lines, so it is the one place that includes them.
class GameRegistry {
public:
    struct Entry {
        int id;                     // the launcher's game id
        std::string cls;            // the root class name the launcher looks up
        contract::GameFactory make;
    };
    static const std::vector<Entry>& builtGames();
    static void registerBuiltGames();
};
