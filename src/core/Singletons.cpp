#include "core/Singletons.h"

#include <vector>

namespace core {
namespace {
std::vector<std::function<void()>>& releasers() {
    static std::vector<std::function<void()>> v;
    return v;
}
}  // namespace

void Singletons::add(std::function<void()> release) { releasers().push_back(std::move(release)); }

void Singletons::releaseAll() {
    // Releasing one may touch (and so re-create) another; repeat until nothing is left.
    while (!releasers().empty()) {
        auto list = std::move(releasers());
        releasers().clear();
        for (auto it = list.rbegin(); it != list.rend(); ++it) (*it)();
    }
}

}  // namespace core
