/*
 * Stores released elements in lists by key and hands them back last in, first out. disposeObject
 * files an element under its runtime class, not its static type, so take finds it with the key
 * built from that class and the same id.
 */
#include "gamebase/utils/GameObjectPoor2.h"

#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

std::map<std::string, std::vector<std::shared_ptr<UIGameBase>>>& GameObjectPoor2::pools() {
    static auto* p = new std::map<std::string, std::vector<std::shared_ptr<UIGameBase>>>();
    return *p;
}

std::shared_ptr<void> GameObjectPoor2::take(const std::string& key) {
    auto it = pools().find(key);
    if (it == pools().end() || it->second.empty()) return nullptr;
    auto e = std::move(it->second.back());
    it->second.pop_back();
    return e;
}

void GameObjectPoor2::disposeObject(const std::shared_ptr<UIGameBase>& o, int id) {
    if (!o) return;
    const UIGameBase& object = *o;  // typeid of a plain reference: its class, with no call inside typeid
    pools()[keyOf(poolKey(typeid(object)), id)].push_back(o);
}

void GameObjectPoor2::clear() {
    // Emptying the pool before the loop lets a destory() that disposes another element add to the
    // live map without changing the lists being walked.
    auto all = std::move(pools());
    pools().clear();
    for (auto& [key, list] : all)
        for (auto& e : list) e->destory();
}

size_t GameObjectPoor2::size(const std::string& key) {
    auto it = pools().find(key);
    return it == pools().end() ? 0 : it->second.size();
}

}  // namespace gamebase
