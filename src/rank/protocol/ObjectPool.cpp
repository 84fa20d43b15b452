#include "rank/protocol/ObjectPool.h"

namespace rank {

namespace {
// Never destroyed at exit: pooled objects may unregister from other singletons when they go.
std::unique_ptr<ObjectPool>& slot() {
    static auto* inst = new std::unique_ptr<ObjectPool>();
    return *inst;
}
}  // namespace

ObjectPool& ObjectPool::instance() {
    auto& inst = slot();
    if (!inst) inst = std::make_unique<ObjectPool>();
    return *inst;
}

void ObjectPool::reset() { slot().reset(); }

}  // namespace rank
