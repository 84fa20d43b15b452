#pragma once
#include <any>
#include <string>

namespace shell {

// A screen request: the screen class (its bound name) and data handed over after it is shown.
struct ShowUIEventVO {
    explicit ShowUIEventVO(std::string uiClass, std::any data = {}) : uiClass(std::move(uiClass)), data(std::move(data)) {}
    std::string uiClass;
    std::any data;
};

}  // namespace shell
