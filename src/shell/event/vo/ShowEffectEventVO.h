#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "runtime/Geometry.h"
#include "shell/kest/myTools/ObjectPool.h"

namespace rt { class Container; }

namespace shell {

class AEffect;

// An effect request. No point means the pointer position within the container; no container means
// the effect layer. Every effect of the shell runs with type 3.
struct ShowEffectEventVO {
    std::string effectClass;
    std::function<std::shared_ptr<AEffect>()> create;  // takes one from the global pool
    std::optional<rt::Point> point;
    bool black = false;
    std::shared_ptr<rt::Container> container;
    int effectType = 3;
    std::any data;

    template <class T>
    static ShowEffectEventVO of(const std::string& cls, std::any data = {}, std::optional<rt::Point> point = {},
                                bool black = false, int effectType = 3) {
        ShowEffectEventVO vo;
        vo.effectClass = cls;
        vo.create = [] { return std::static_pointer_cast<AEffect>(ObjectPool::getObject<T>()); };
        vo.data = std::move(data);
        vo.point = point;
        vo.black = black;
        vo.effectType = effectType;
        return vo;
    }
};

}  // namespace shell
