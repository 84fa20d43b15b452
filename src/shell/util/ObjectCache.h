#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace shell {

class UIBase;

// Instance pools keyed by class name, each a stack. No size limit, no duplicate check.
class ObjectCache {
public:
    using Factory = std::function<std::shared_ptr<UIBase>()>;
    ~ObjectCache();
    // The most recently returned instance of `type`, or a new one from `build` when none is spare.
    std::shared_ptr<UIBase> getObject(const std::string& type, const Factory& build);
    // Onto the pool of `type`, or of the object's own class name when `type` is empty.
    void disposeObject(const std::shared_ptr<UIBase>& object, const std::string& type = "");
    // Tears down (`destory`) every pooled element, then forgets all pools.
    void clear();
    std::size_t spare(const std::string& type) const;

private:
    std::map<std::string, std::vector<std::shared_ptr<UIBase>>> pools_;
};

}  // namespace shell
