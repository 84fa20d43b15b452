#pragma once
#include <any>
#include <string>

namespace shell {

// A screen request: the screen class (its bound name) and data handed over after it is shown.
struct ShowUIEventVO {
    explicit ShowUIEventVO(std::string cls, std::any payload = {}) : uiClass(std::move(cls)), data(std::move(payload)) {}
    std::string uiClass;
    std::any data;
};

}  // namespace shell
