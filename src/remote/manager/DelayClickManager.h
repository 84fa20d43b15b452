#pragma once
#include <vector>

#include "shell/util/Singletons.h"

namespace remote {

// The player's measured reaction times (ms), kept in the shell's save file as `clickData`.
class DelayClickManager : public shell::Single<DelayClickManager> {
public:
    std::vector<int> data;
    bool hasData = false;  // false until the first sample or a save that holds samples
};

}  // namespace remote
