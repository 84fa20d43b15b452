/*
 * Recycles UI elements through per-type stacks: disposeObject pushes an element, and getObject
 * pops the last one pushed, calling the factory only when the stack is empty.
 */
#include "shell/util/ObjectCache.h"

#include "shell/display/ui/UIBase.h"

namespace shell {

ObjectCache::~ObjectCache() = default;

std::shared_ptr<UIBase> ObjectCache::getObject(const std::string& type, const Factory& build) {
    auto& s = pools_[type];
    if (!s.empty()) {
        auto o = std::move(s.back());
        s.pop_back();
        return o;
    }
    return build ? build() : nullptr;
}

void ObjectCache::disposeObject(const std::shared_ptr<UIBase>& object, const std::string& type) {
    if (!object) return;
    // A type given here must match the one later passed to getObject, or the element is not found
    // there.
    pools_[type.empty() ? object->className() : type].push_back(object);
}

void ObjectCache::clear() {
    auto pools = std::move(pools_);  // a teardown may touch the cache again
    pools_.clear();
    for (auto& [type, list] : pools)
        for (auto& o : list) o->destory();
}

std::size_t ObjectCache::spare(const std::string& type) const {
    auto it = pools_.find(type);
    return it == pools_.end() ? 0 : it->second.size();
}

}  // namespace shell
