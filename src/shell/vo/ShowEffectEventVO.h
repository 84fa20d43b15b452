#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Geometry.h"

namespace rt { class Container; }

namespace shell {

class AEffect;

// An effect request. No point means the pointer position within the container; no container means
// the effect layer.
struct ShowEffectEventVO {
    // The effect class: a name and a way to take one from the global pool.
    std::string effectClass;
    std::function<std::shared_ptr<AEffect>()> create;
    std::optional<rt::Point> point;
    bool black = false;
    std::shared_ptr<rt::Container> container;
    int effectType = 3;
    std::any data;
};

}  // namespace shell
