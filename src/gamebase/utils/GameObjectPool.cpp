/*
 * Keeps two stores shared by the whole program: stacks of idle objects by key, and running
 * elements by address. take() pops an idle object and gives up the pool's reference; getObject()
 * builds a new one when the stack is empty. Elements and plain objects share one map and come back
 * untyped, so a key must hold objects of one class.
 */
#include "gamebase/utils/GameObjectPool.h"

#include "gamebase/display/ui/UIGameBase.h"

namespace gamebase {

std::map<std::string, std::vector<GameObjectPool::Entry>>& GameObjectPool::pools() {
    // Allocated once and never freed, so the map still exists for calls made while static objects
    // are destroyed at exit.
    static auto* p = new std::map<std::string, std::vector<Entry>>();
    return *p;
}

std::map<const UIGameBase*, std::shared_ptr<UIGameBase>>& GameObjectPool::held() {
    static auto* h = new std::map<const UIGameBase*, std::shared_ptr<UIGameBase>>();
    return *h;
}

void GameObjectPool::hold(const std::shared_ptr<UIGameBase>& o) {
    if (o) held()[o.get()] = o;
}

void GameObjectPool::letGo(const UIGameBase* o) {
    // Moved out before it is dropped: the element may go with it.
    auto it = held().find(o);
    if (it == held().end()) return;
    auto keep = std::move(it->second);
    held().erase(it);
}

size_t GameObjectPool::running() { return held().size(); }

std::shared_ptr<UIGameBase> GameObjectPool::getObject(const UIClass& type) {
    // The key wins over the name; with nothing pooled and no maker the result is null.
    if (auto p = take(type.key.empty() ? type.name : type.key)) return std::static_pointer_cast<UIGameBase>(p);
    return type.make ? type.make() : nullptr;
}

void GameObjectPool::disposeObject(const std::shared_ptr<UIGameBase>& o, const std::string& type) {
    if (!o) return;
    const UIGameBase& object = *o;  // typeid of a plain reference: its class, with no call inside typeid
    const std::string key = type.empty() ? poolKey(typeid(object)) : type;
    pools()[key].push_back({o, o});
}

std::shared_ptr<void> GameObjectPool::take(const std::string& key) {
    auto it = pools().find(key);
    if (it == pools().end() || it->second.empty()) return nullptr;
    auto e = std::move(it->second.back());
    it->second.pop_back();
    return e.object;
}

void GameObjectPool::put(const std::string& key, std::shared_ptr<void> o) {
    // The null element marks a plain object, which clear() drops without calling destory().
    if (o) pools()[key].push_back({std::move(o), nullptr});
}

void GameObjectPool::clear() {
    // Moved out first: an element's destory may touch the pools.
    auto all = std::move(pools());
    pools().clear();
    for (auto& [key, list] : all)
        for (auto& e : list)
            if (e.element) e.element->destory();
    // Taken after the idle ones are destroyed; a destory() that calls letGo() then finds no entry
    // and returns.
    auto runningNow = std::move(held());
    held().clear();
    for (auto& [p, e] : runningNow) e->destory();
}

size_t GameObjectPool::size(const std::string& key) {
    auto it = pools().find(key);
    return it == pools().end() ? 0 : it->second.size();
}

}  // namespace gamebase
