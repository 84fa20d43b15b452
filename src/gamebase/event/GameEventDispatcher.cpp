#include "gamebase/event/GameEventDispatcher.h"

#include <algorithm>

namespace gamebase {

std::shared_ptr<GameEventDispatcher>& GameEventDispatcher::slot() {
    static auto* h = new std::shared_ptr<GameEventDispatcher>();  // outlives static teardown
    return *h;
}
std::shared_ptr<GameEventDispatcher> GameEventDispatcher::I() {
    if (!slot()) slot() = std::make_shared<GameEventDispatcher>();
    return slot();
}
bool GameEventDispatcher::exists() { return static_cast<bool>(slot()); }
std::shared_ptr<GameEventDispatcher> GameEventDispatcher::peek() { return slot(); }

void GameEventDispatcher::destory() {
    auto h = std::move(slot());
    slot().reset();
    if (!h) return;
    h->dropped_ = true;
    h->entries_.clear();
    h->live_.clear();
}

void GameEventDispatcher::send(const std::string& type, std::any data) {
    auto h = slot();
    if (!h) return;  // nobody listens; a dropped hub is not made again by senders
    GameEvent e(type, std::move(data));
    h->dispatchEvent(e);
}

GameEventDispatcher::ListenerId GameEventDispatcher::addListener(const std::string& type, Handler h,
                                                                 const void* owner) {
    if (dropped_) return 0;
    ListenerId id = nextId_++;
    entries_.push_back({id, type, owner, std::make_shared<Handler>(std::move(h))});
    live_.insert(id);
    return id;
}

void GameEventDispatcher::removeListener(ListenerId id) {
    live_.erase(id);
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void GameEventDispatcher::removeListener(const std::string& type, const void* owner) {
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.type != type || e.owner != owner) return false;
        live_.erase(e.id);
        return true;
    });
}

void GameEventDispatcher::removeListenersOf(const void* owner) {
    std::erase_if(entries_, [&](const Entry& e) {
        if (e.owner != owner) return false;
        live_.erase(e.id);
        return true;
    });
}

bool GameEventDispatcher::hasListener(const std::string& type) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; });
}

void GameEventDispatcher::dispatchEvent(GameEvent& e) {
    auto keep = shared_from_this();
    std::vector<std::pair<ListenerId, std::shared_ptr<Handler>>> list;
    for (auto& en : entries_)
        if (en.type == e.type) list.emplace_back(en.id, en.fn);
    for (auto& [id, fn] : list) {
        if (dropped_) return;
        if (!live_.count(id)) continue;
        (*fn)(e);
        if (e.isImmediatePropagationStopped()) return;
    }
}

}  // namespace gamebase
