#pragma once
#include <any>
#include <string>

namespace shell {

// A screen request: the screen class (its registered name) and data handed over after it is shown.
struct ShowUIEventVO {
    std::string uiClass;
    std::any data;
};

}  // namespace shell
