#pragma once
#include <string>

// Where an installed app keeps its assets: <prefix>/share/kelvanto beside <prefix>/bin/kelvanto,
// found from the running program's own path, so an installed app needs no --assets.
class InstallDir {
public:
    // The assets directory of an installed program, or "" when this program is not installed
    // (it runs from its build tree, whose assets the runtime finds itself).
    static std::string assets();
};
